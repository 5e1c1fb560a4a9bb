#pragma once
// Controls reached by their object name.
//
// One rule for every window: a name that names no control is a programming error, never a case
// to skip. Look names up only through Ctl::require (the main window's ctl() uses it). A missing
// name fails the test that reaches it, naming the control (strict mode, which the test main
// switches on); a running program logs it and goes on with a hidden stand-in, so that a slip
// never ends a technician's session. Resolve names once, when a window is built, into typed
// members or a table of pointers: nothing looks a name up per tick, and no code writes
// "if (auto *w = findChild(...))" for a control that belongs there. Controls of another window
// or subsystem are reached through the typed members that window or subsystem exposes.
#include <QObject>
#include <QString>
#include <QWidget>
#include <type_traits>

namespace Ctl {
// Strict mode (tests): a missing control ends the run with its name.
void setStrictNames(bool on);
bool strictNames();
// Reports that root has no control of this name and type: fatal in strict mode, else logged.
void reportMissing(const QObject *root, const QString &name, const char *type);
// A hidden widget that stands in for a missing control (owned by root when it is a widget).
QWidget *standInParent(const QObject *root);

// The child of root with this object name and type; a missing one is reported (see above).
template <class T = QWidget> T *require(const QObject *root, const QString &name)
{
    if (T *w = root->findChild<T *>(name))
        return w;
    reportMissing(root, name, T::staticMetaObject.className());
    if constexpr (std::is_constructible_v<T, QWidget *>) {
        T *standIn = new T(standInParent(root));
        standIn->setObjectName(name);
        standIn->hide();
        return standIn;
    } else {
        qFatal("No stand-in for the missing control %s", qPrintable(name));
    }
}
}
