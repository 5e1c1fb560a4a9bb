/*
 * Fills the control pointers by object name and lists those names, both from one macro list, so an
 * added control is resolved and listed together. The window's controls must be built first.
 */
#include "MainControls.h"
#include "LiveFields.h"
#include "NamedControls.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

#define HXQ_RESOLVE(Type, name) name = Ctl::require<Type>(form, QStringLiteral(#name));
#define HXQ_NAME(Type, name) QStringLiteral(#name),

void MainControls::resolve(QWidget *form)
{
    HXQ_MAIN_CONTROLS(HXQ_RESOLVE)
    liveFields.assign(size_t(LiveFields::count()), nullptr);
    for (int k = 0; k < LiveFields::count(); ++k)
        if (LiveFields::field(k).kind == LiveFields::Kind::Shown)
            liveFields[size_t(k)] = Ctl::require(form, QLatin1String(LiveFields::field(k).title));
}

QStringList MainControls::names() { return {HXQ_MAIN_CONTROLS(HXQ_NAME)}; }
