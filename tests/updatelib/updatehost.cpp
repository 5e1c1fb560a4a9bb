// Test host: loads fetchnova.so from its own folder and calls the four exports the way
// the main program does. It exports nothing but the library's test hook, through which the
// library's dialogs are scripted (answers from UPDATEHOST_ANSWERS, e.g. "yes,no") and,
// like its program starts, written to the log file UPDATEHOST_LOG at once.
// Argument "--first-start" also calls _SkipVersionCheck(1). UPDATEHOST_EXIT_ON: after a
// message containing this text the host presses the window's EXIT button.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibrary>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include "DialogService.h"
#include "Platform.h"
#include "ShellService.h"
#include "TestHooks.h"

namespace {
QString logPath;

void logLine(const QString &line)
{
    QFile f(logPath);
    if (f.open(QIODevice::Append)) {
        QString l = line;
        l.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        f.write(l.toUtf8() + '\n');
    }
}

class LoggingDialogs : public ScriptedDialogs {
public:
    int messageBox(QWidget *w, const QString &text, const QString &caption, Dlg::Buttons b, Dlg::Kind k) override
    {
        const int answer = ScriptedDialogs::messageBox(w, text, caption, b, k);
        logLine(QStringLiteral("message|%1|%2|%3").arg(caption, text).arg(answer));
        // The user presses EXIT after this message.
        const QString exitOn = qEnvironmentVariable("UPDATEHOST_EXIT_ON");
        if (!exitOn.isEmpty() && text.contains(exitOn))
            QTimer::singleShot(50, [] {
                for (QWidget *wgt : QApplication::allWidgets())
                    if (wgt->objectName() == QLatin1String("ExitButton"))
                        static_cast<QPushButton *>(wgt)->click();
            });
        return answer;
    }
    void showMessage(QWidget *w, const QString &text) override
    {
        ScriptedDialogs::showMessage(w, text);
        logLine(QStringLiteral("show|%1").arg(text));
    }
    bool inputQuery(QWidget *w, const QString &caption, const QString &prompt, QString &value) override
    {
        const bool ok = ScriptedDialogs::inputQuery(w, caption, prompt, value);
        logLine(QStringLiteral("input|%1|%2|%3").arg(caption, prompt).arg(ok));
        return ok;
    }
};

class LoggingShell : public RecordingShell {
public:
    qint64 startProgram(const QString &program, const QStringList &args, const QString &workDir,
                        bool detached) override
    {
        logLine(QStringLiteral("start|%1|%2|%3|%4").arg(program, args.join(QLatin1Char(' ')), workDir)
                    .arg(detached));
        qint64 pid = 0;
        return QProcess::startDetached(program, args, workDir, &pid) ? pid : 0;
    }
};

LoggingDialogs dialogs;
LoggingShell shell;

int hookMessageBox(const char *text, const char *caption, int buttons, int kind)
{
    return dialogs.messageBox(nullptr, QString::fromUtf8(text), QString::fromUtf8(caption), Dlg::Buttons(buttons),
                              Dlg::Kind(kind));
}

void hookShowMessage(const char *text)
{
    dialogs.showMessage(nullptr, QString::fromUtf8(text));
}

int hookInputQuery(const char *caption, const char *prompt, int masked, char *value, int size)
{
    QString v = QString::fromUtf8(value);
    const bool ok = masked ? dialogs.passwordQuery(nullptr, QString::fromUtf8(caption), QString::fromUtf8(prompt), v)
                           : dialogs.inputQuery(nullptr, QString::fromUtf8(caption), QString::fromUtf8(prompt), v);
    const QByteArray out = v.toUtf8().left(size - 1);
    std::copy_n(out.constData(), out.size(), value);
    value[out.size()] = '\0';
    return ok ? 1 : 0;
}

long long hookStartProgram(const char *program, const char *const *args, int argCount, const char *workDir,
                           int detached)
{
    QStringList list;
    for (int i = 0; i < argCount; ++i)
        list << QString::fromUtf8(args[i]);
    return shell.startProgram(QString::fromUtf8(program), list, QString::fromUtf8(workDir), detached != 0);
}
}

extern "C" {
__attribute__((visibility("default"))) FetchnovaTestHooks fetchnova_test_hooks = {
    hookMessageBox, hookShowMessage, hookInputQuery, hookStartProgram};
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(Platform::fileVersion());
    logPath = qEnvironmentVariable("UPDATEHOST_LOG");
    for (const QString &a : qEnvironmentVariable("UPDATEHOST_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts))
        dialogs.pushButton(a == QLatin1String("no") ? Dlg::No : (a == QLatin1String("ok") ? Dlg::Ok : Dlg::Yes));
    const bool firstStart = app.arguments().contains(QStringLiteral("--first-start"));

    // As the program does: the start folder becomes current, the library is loaded from it.
    const QString dir = QCoreApplication::applicationDirPath();
    QDir::setCurrent(dir);
    QString path = dir + QStringLiteral("/fetchnova.so");
    if (!QFile::exists(path))
        path = dir + QStringLiteral("/novafetch.so");
    QLibrary lib(path);
    if (!lib.load()) {
        logLine(QStringLiteral("load failed|") + lib.errorString());
        return 2;
    }
    using SetText = void (*)(const char *);
    using SetInt = void (*)(int);
    using Check = int (*)();
    auto setRestart = reinterpret_cast<SetText>(lib.resolve("_SetRestartParameters"));
    auto skip = reinterpret_cast<SetInt>(lib.resolve("_SkipVersionCheck"));
    auto direct = reinterpret_cast<SetInt>(lib.resolve("_SetDirectStart"));
    auto check = reinterpret_cast<Check>(lib.resolve("_CheckForNewVersion"));
    if (!setRestart || !direct || !check) {
        logLine(QStringLiteral("export missing"));
        return 3;
    }
    setRestart("0");
    // The window pointer is exported too; the first call created the window.
    if (auto window = reinterpret_cast<void **>(lib.resolve("_CheckForUpgradeForm")); window && *window)
        logLine(QStringLiteral("window exported"));
    if (firstStart && skip)
        skip(1);
    direct(1);
    const int result = check();
    logLine(QStringLiteral("result|%1").arg(result));
    lib.unload();
    // The library stays in memory: its window and timers go on safely after the unload.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 300) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly) && maps.readAll().contains("fetchnova.so"))
        logLine(QStringLiteral("still mapped"));
    logLine(QStringLiteral("after unload"));
    return 0;
}
