#pragma once
// Helpers shared by all tests.
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include "DialogService.h"
#include "ShellService.h"
#include "UserLevel.h"
#include <ostream>

// Failure messages show a user level as its number.
inline std::ostream &operator<<(std::ostream &os, UserLevel level) { return os << static_cast<int>(level); }

namespace TestSupport {
ScriptedDialogs &dialogs();   // the scripted dialog service every test sees
RecordingShell &shell();      // the recording shell service every test sees

// A fresh start folder in a temporary directory, made the current directory while alive.
class StartFolder {
public:
    StartFolder();
    ~StartFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString &rel) const { return m_dir.filePath(rel); }
private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
};

// Pumps events until pred() is true or timeoutMs passes; returns pred(). The default limit is
// generous, for a loaded machine: a wait ends as soon as its event comes.
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 20000);

QByteArray readFile(const QString &path);
void writeFile(const QString &path, const QByteArray &bytes);
}
