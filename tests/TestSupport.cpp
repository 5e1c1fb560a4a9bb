#include "TestSupport.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace TestSupport {

ScriptedDialogs &dialogs()
{
    static ScriptedDialogs d;
    return d;
}

RecordingShell &shell()
{
    static RecordingShell s;
    return s;
}

StartFolder::StartFolder() : m_oldCwd(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

StartFolder::~StartFolder()
{
    // Runs before m_dir is destroyed, so the folder is no longer current when it is removed.
    QDir::setCurrent(m_oldCwd);
}

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

}
