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

QStringList MainControls::liveFieldNames()
{
    QStringList names;
    for (const LiveFields::Field *f = LiveFields::begin(); f != LiveFields::end(); ++f)
        if (f->kind == LiveFields::Kind::Shown) names << QLatin1String(f->title);
    return names;
}

void SettingPageControls::resolve(QWidget *form)
{
    HXQ_SETTING_PAGE_CONTROLS(HXQ_RESOLVE)
    resolved = true;
}

QStringList SettingPageControls::names() { return {HXQ_SETTING_PAGE_CONTROLS(HXQ_NAME)}; }

QStringList SettingPageControls::allNames()
{
    QStringList all = names();
    all << QStringLiteral(
               "GroupBox9 Panel14 Shape16 Shape2 Shape3 Shape20 Shape21 Shape22 Shape23 StaticText47 StaticText48 "
               "StaticText52 StaticText53 StaticText67 StaticText70 StaticText71 StaticText72 StaticText73 StaticText74 "
               "StaticText77 StaticText78 StaticText79 StaticText83 StaticText84 StaticText86 StaticText132 StaticText133 "
               "bFrostProtectionEnabled fFrostprotectionTemp fFrostprotectionDeadband bAutoBoostEnabled fAutoboostDeadband "
               "nAutoboostTime panelautoboostenabled panelautoboostdeadband panelautoboosttime nAnalogInputMode "
               "Edit88 Edit89 Edit90 Edit94 Edit95 Edit96 act1 act2 act3 act4 act5 act6 "
               "Shape13 Shape17 Shape18 StaticText63 StaticText64 StaticText65 StaticText76 StaticText81 StaticText82 "
               "StaticText85 StaticText87 StaticText88 panelfrostprotectionenabled panelfrosttemp panelfrosttempdeadband "
               "StaticText130 StaticText131")
               .split(u' ');
    return all;
}
