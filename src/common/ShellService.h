#pragma once
// Opening web pages, files and folders and starting or ending outside programs.
#include <QString>
#include <QStringList>
#include <QList>

struct ShellRequest {
    QString type;   // "url", "file", "folder", "start", "wait", "end"
    QString target; // url, path or program
    QStringList args;
    QString workDir;
};

class ShellService {
public:
    virtual ~ShellService() = default;
    virtual bool openUrl(const QString &url) = 0;
    virtual bool openFile(const QString &path) = 0;
    virtual bool openFolder(const QString &path) = 0;
    // Starts a program; returns a handle (> 0) or 0 on failure.
    virtual qint64 startProgram(const QString &program, const QStringList &args, const QString &workDir,
                                bool detached = false) = 0;
    // Waits for the program to end; true when it ended within the limit. Pumping handles
    // events while it waits; Blocking handles none (the window stands still meanwhile).
    enum class Wait { Pumping, Blocking };
    virtual bool waitForProgram(qint64 handle, int timeoutMs, Wait how) = 0;
    virtual void endProgram(qint64 handle) = 0;

    static ShellService &instance();
    static void setInstance(ShellService *service);  // takes no ownership
};

// Records every call; startProgram returns increasing handles, waits report as set.
class RecordingShell : public ShellService {
public:
    bool openUrl(const QString &url) override;
    bool openFile(const QString &path) override;
    bool openFolder(const QString &path) override;
    qint64 startProgram(const QString &program, const QStringList &args, const QString &workDir, bool detached) override;
    // Recorded as type "wait", target the handle, args {timeoutMs, "pumping" or "blocking"}.
    bool waitForProgram(qint64 handle, int timeoutMs, Wait how) override;
    void endProgram(qint64 handle) override;

    QList<ShellRequest> requests;
    bool startSucceeds = true;
    bool programEndsInTime = true;
private:
    qint64 m_next = 1;
};
