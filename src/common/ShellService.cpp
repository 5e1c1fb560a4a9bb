/*
 * Starts and ends outside programs and hands URLs, files and folders to the desktop, through one
 * replaceable service object. Callers go through instance(), which returns the installed
 * replacement or else the real Qt shell. A program started attached is kept under its handle until
 * endProgram, which the caller must call even after the program has ended by itself, as it frees
 * the process object. The recording variant runs nothing: it lists the requests and answers from
 * its flags.
 */
#include "ShellService.h"
#include "Sleep.h"
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QProcess>
#include <QUrl>

namespace {

class QtShell : public ShellService {
public:
    bool openUrl(const QString &url) override { return QDesktopServices::openUrl(QUrl(url)); }
    bool openFile(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
    bool openFolder(const QString &path) override { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

    qint64 startProgram(const QString &program, const QStringList &args, const QString &workDir,
                        bool detached) override
    {
        // A detached program is not entered in m_procs; the returned number is its process ID.
        if (detached) {
            qint64 pid = 0;
            return QProcess::startDetached(program, args, workDir, &pid) ? pid : 0;
        }
        auto *p = new QProcess;
        p->setWorkingDirectory(workDir);
        p->start(program, args);
        // Blocks for up to 5 seconds, so a program that cannot be started is reported as 0 at once
        // and not by a later wait.
        if (!p->waitForStarted(5000)) {
            delete p;
            return 0;
        }
        const qint64 h = m_next++;
        m_procs.insert(h, p);
        return h;
    }

    bool waitForProgram(qint64 handle, int timeoutMs, Wait how) override
    {
        QProcess *p = m_procs.value(handle);
        // An unknown or already ended handle counts as a finished program.
        if (!p)
            return true;
        // The state is tested first because waitForFinished returns false for a process that has
        // already ended.
        if (how == Wait::Blocking)
            return p->state() == QProcess::NotRunning || p->waitForFinished(timeoutMs);
        QElapsedTimer t;
        t.start();
        // Each pass handles events, which also lets QProcess notice the end. Code run by those
        // events must not end this handle, since p is read again afterwards.
        while (p->state() != QProcess::NotRunning && t.elapsed() < timeoutMs)
            SleepForXTime(10);
        return p->state() == QProcess::NotRunning;
    }

    void endProgram(qint64 handle) override
    {
        // Taken out of the table first, so a second call with the same handle does nothing.
        QProcess *p = m_procs.take(handle);
        if (!p)
            return;
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(2000);
        }
        delete p;
    }

private:
    QHash<qint64, QProcess *> m_procs;
    // Starts at 1 because 0 means a failed start.
    qint64 m_next = 1;
};

// Returns a reference to the pointer, so setInstance can assign through it.
ShellService *&current()
{
    static ShellService *s = nullptr;
    return s;
}

}

ShellService &ShellService::instance()
{
    static QtShell real;
    return current() ? *current() : real;
}

// A null pointer brings the real shell back. The service must stay alive for as long as it is
// installed.
void ShellService::setInstance(ShellService *service) { current() = service; }

bool RecordingShell::openUrl(const QString &url)
{
    requests.append({QStringLiteral("url"), url, {}, {}});
    return true;
}

bool RecordingShell::openFile(const QString &path)
{
    requests.append({QStringLiteral("file"), path, {}, {}});
    return true;
}

bool RecordingShell::openFolder(const QString &path)
{
    requests.append({QStringLiteral("folder"), path, {}, {}});
    return true;
}

// The request is recorded even when the start is set to fail; the detached flag is not recorded.
qint64 RecordingShell::startProgram(const QString &program, const QStringList &args, const QString &workDir, bool)
{
    requests.append({QStringLiteral("start"), program, args, workDir});
    return startSucceeds ? m_next++ : 0;
}

// Returns at once, whatever the limit.
bool RecordingShell::waitForProgram(qint64 handle, int timeoutMs, Wait how)
{
    requests.append({QStringLiteral("wait"), QString::number(handle),
                     {QString::number(timeoutMs), how == Wait::Blocking ? QStringLiteral("blocking") : QStringLiteral("pumping")},
                     {}});
    return programEndsInTime;
}

void RecordingShell::endProgram(qint64 handle)
{
    requests.append({QStringLiteral("end"), QString::number(handle), {}, {}});
}
