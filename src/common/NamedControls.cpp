#include "NamedControls.h"
#include <QWidget>
#include <atomic>

namespace Ctl {
namespace {
std::atomic<bool> g_strict{false};
}

void setStrictNames(bool on) { g_strict = on; }
bool strictNames() { return g_strict; }

void reportMissing(const QObject *root, const QString &name, const char *type)
{
    const QString where = root ? root->objectName() : QString();
    if (g_strict)
        qFatal("Missing control: %s (%s) in %s", qPrintable(name), type, qPrintable(where));
    qCritical("Missing control: %s (%s) in %s", qPrintable(name), type, qPrintable(where));
}

QWidget *standInParent(const QObject *root)
{
    // The stand-in takes the missing name, so the next lookup finds it and reports nothing more.
    if (auto *w = qobject_cast<QWidget *>(const_cast<QObject *>(root)))
        return w;
    static QWidget *orphanage = new QWidget;
    return orphanage;
}
}
