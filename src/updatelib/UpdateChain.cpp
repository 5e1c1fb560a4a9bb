/*
 * Runs an update as a chain of steps in which each step that succeeds calls the next one directly,
 * so a whole run is one nested call from startChain towards downloadListStep. Clicks, the retry
 * timer and the countdown enter through runChain, which admits one run at a time and clears up
 * after EXIT. A step that fails returns without calling its successor and leaves resultcode to
 * tell why. The steps hand their data on through localinfo, remoteinfo, filelist and the view's
 * server boxes. A failed connection or a time-out lets the chain unwind and leaves a timer to take
 * it up again.
 */
#include "UpdateChain.h"
#include "ChainText.h"
#include "Colors.h"
#include "ConvertError.h"
#include "FileLookup.h"
#include "DialogService.h"
#include "RunningSum.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <cstdio>
#include <unistd.h>

using namespace ChainText;

namespace {
// Name resolution of the check "Ping for host": a dotted IPv4 address must have a
// host entry (reverse lookup), any other text must resolve as a name.
bool hostResolves(const QString &text)
{
    const QByteArray h = text.toLatin1();
    in_addr a{};
    if (inet_pton(AF_INET, h.constData(), &a) == 1) {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr = a;
        char name[NI_MAXHOST];
        // Without NI_NAMEREQD getnameinfo would hand back the number as text for an address that
        // has no name, and nearly every address would pass.
        return getnameinfo(reinterpret_cast<sockaddr *>(&sa), sizeof sa, name, sizeof name, nullptr, 0,
                           NI_NAMEREQD) == 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    addrinfo *res = nullptr;
    // An empty text fails before the lookup. The result list exists only after a return of 0, so
    // it is freed only past this point.
    if (h.isEmpty() || getaddrinfo(h.constData(), nullptr, &hints, &res) != 0)
        return false;
    freeaddrinfo(res);
    return true;
}
}

const char *UpdateChain::sourceFileText()
{
    return "src/updatelib/UpdateChain.cpp";
}

// The text starts with a line break and ends without one, so callers can append it straight to a
// message and add further lines after it.
QString UpdateChain::errorPlace(const QString &handler)
{
    return QStringLiteral("\nError in function : ") + qualified(handler) + QStringLiteral("\nFile of Error        : ")
        + QString::fromLatin1(sourceFileText());
}

// Sets up the FTP client, the signature key and the three timers. The automatic start timer
// already runs from here on, though directstart is set by the host later: its ticks do nothing
// until that field is 1.
UpdateChain::UpdateChain(UpdateView *view, const UpdateSettings &settings, QObject *parent)
    : QObject(parent), m_view(view), m_settings(settings), m_ftp(this)
{
    programPath = QCoreApplication::applicationFilePath();
    versionSource = [] { return QCoreApplication::applicationVersion(); };
    endProcess = [](int code) {
        // _exit skips destructors and exit handlers, so buffered output of the C streams would be
        // lost without this flush.
        std::fflush(nullptr);
        ::_exit(code);
    };
    if (!settings.publicKeyFile.isEmpty()) {
        // A key that cannot be read leaves no key at all: nothing verifies.
        if (!m_signature.loadKeyFile(settings.publicKeyFile, &m_keyProblem)) {
            // m_keyProblem is kept after the key is cleared, as fetchInfoFile adds it to the
            // report of each signature check that fails.
            m_signature.clearKey();
            m_view->appendDebug(QStringLiteral("signature key: ") + m_keyProblem
                                + QStringLiteral("; no downloaded file can be verified"));
        }
    }
    m_ftp.timeoutMs = settings.connectTimeOut;

    m_retryTimer.setObjectName(QStringLiteral("RetryTimer"));
    m_autoStartTimer.setObjectName(QStringLiteral("AutomaticStartDownloadTimer"));
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_retryTimer.setInterval(settings.retryInterval);
    m_autoStartTimer.setInterval(settings.autoStartInterval);
    m_timer1.setInterval(settings.countdownInterval);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { runChain(Origin::Retry, [this] { retryTick(); }); });
    // This timer uses guarded and not runChain: its tick calls startClicked, which enters runChain
    // itself and would be turned away if m_depth were already 1.
    connect(&m_autoStartTimer, &QTimer::timeout, this, [this] { guarded([this] { autoStartTick(); }); });
    connect(&m_timer1, &QTimer::timeout, this, [this] { runChain(Origin::Countdown, [this] { countdownTick(); }); });
    m_autoStartTimer.start();
    localinfo.port = InfoFile::DefaultPort;
}

UpdateChain::~UpdateChain() = default;

// Turns an exception into a message box, so that none escapes into Qt's event loop from a timer or
// a click. As it returns normally after a step has thrown, runChain still gets to lower m_depth.
// Exceptions of an unknown type end the step without a box.
void UpdateChain::guarded(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const ConvertError &e) {
        DialogService::instance().showMessage(m_view->dialogParent(), e.message());
    } catch (const std::exception &e) {
        DialogService::instance().showMessage(m_view->dialogParent(), QString::fromLocal8Bit(e.what()));
    } catch (...) {
    }
}

// A pending retry or countdown counts as running although no step is on the stack: the run merely
// waits there for its timer.
bool UpdateChain::running() const
{
    return m_depth > 0 || m_retryTimer.isActive() || m_timer1.isActive();
}

// Steps pump events while they work, so a click or a timer tick can arrive here in the middle of
// another run. The test of m_depth drops it; nothing is queued for later.
void UpdateChain::runChain(Origin origin, const std::function<void()> &fn)
{
    // The retry and the countdown continue the run that started them; a click starts nothing
    // while a run is going on.
    if (m_depth > 0 || (origin == Origin::User && running()))
        return;
    // A countdown tick keeps the code of the attempt before it, since such a tick may do no more
    // than lower the counter.
    if (origin != Origin::Countdown)
        resultcode = ResultCode::Nothing;   // the code tells how this run ends
    ++m_depth;
    guarded(fn);
    --m_depth;
    // A stop asked for during the run is carried out here, once no step that uses the connection
    // is left on the stack. m_loopEnded keeps the loop from being ended twice.
    if (m_depth == 0 && m_stopRequested && !m_loopEnded) {
        resultcode = ResultCode::Nothing;   // stopped by the user: nothing was done
        endLoopNow();
    }
}

// Lets waiting events run in the middle of a step. Handlers may change the state meanwhile, so
// callers look at m_stopRequested or transactionflag again afterwards where it matters.
void UpdateChain::pump(int times)
{
    for (int i = 0; i < times; ++i)
        QCoreApplication::processEvents();
}

QString UpdateChain::programFolder() const
{
    return QFileInfo(programPath).absolutePath();
}

void UpdateChain::splitProgramPath()
{
    // completeBaseName drops just the last suffix: /opt/app/tool.v1.exe gives the folder /opt/app
    // and the name tool.v1. The names of the information files are built from that name.
    const QFileInfo fi(programPath);
    m_pathdir = fi.absolutePath();
    m_pathname = fi.completeBaseName();
}

void UpdateChain::debugBlock(const QString &handler, const QString &section, const QStringList &data)
{
    m_view->appendDebug(kDashes);
    m_view->appendDebug(QString::fromLatin1(sourceFileText()));
    m_view->appendDebug(qualified(handler));
    m_view->appendDebug(section);
    for (const QString &l : data)
        m_view->appendDebug(l);
    m_view->appendDebug(kDashes);
}

// Logs first and then shows the box, so the details are in the debug text while the user still
// reads the message. It leaves resultcode alone; callers set it.
void UpdateChain::errorReport(const QString &message, const QString &handler, const QString &section,
                              const QStringList &data, const QString &caption)
{
    debugBlock(handler, section, data);
    // After EXIT the run ends without further boxes.
    if (!m_stopRequested)
        DialogService::instance().messageBox(m_view->dialogParent(), message, caption, Dlg::OkOnly, Dlg::Error);
}

// ---- window handlers ----

void UpdateChain::windowShown()
{
    // A window that is shown again starts a new loop, so the marks of an earlier EXIT must go:
    // with m_stopRequested still set, each step would return at once.
    m_loopEnded = false;
    m_stopRequested = false;
    // autoStartTick stops this timer when it starts a run, hence a later showing has to start it
    // again.
    if (!m_autoStartTimer.isActive() && directstart == 1)
        m_autoStartTimer.start();
}

void UpdateChain::autoStartTick()
{
    if (directstart != 1)
        return;
    m_view->setStartEnabled(false);
    // Stopped before the run begins, because the steps pump events and the repeating timer would
    // otherwise tick again inside them.
    m_autoStartTimer.stop();
    startClicked();
}

void UpdateChain::startClicked()
{
    runChain(Origin::User, [this] { startChain(); });
}

// Begins the chain anew, for a click as well as for a retry. It must run inside runChain, as the
// steps it calls rely on the handling of exceptions and of EXIT there.
void UpdateChain::startChain()
{
    for (UpdateStep s : {StepGetAppVersion, StepDecodeBinFile, StepConnect, StepDLInfoBinFile, StepCompareVersions,
                         StepStartDLFilelist})
        m_view->setStepColor(s, Clr::BtnFace);
    m_view->setStepEnabled(StepGetAppVersion, true);
    timeoutstate = TimeoutState::None;
    // Cleared so that connectStep makes a direct attempt again; while it is set, that step skips
    // connecting.
    connectfailed = false;
    getAppVersionStep();
}

void UpdateChain::stepClicked(UpdateStep step)
{
    // A click on a panel runs the chain from that step onwards, not the step alone, since each
    // step calls its successor.
    runChain(Origin::User, [this, step] {
        switch (step) {
        case StepGetAppVersion: getAppVersionStep(); break;
        case StepDecodeBinFile: decodeLocalStep(); break;
        case StepPing: pingStep(); break;
        case StepConnect: connectStep(); break;
        case StepDLInfoBinFile: dlInfoStep(); break;
        case StepCompareVersions: compareStep(); break;
        case StepStartDLFilelist: downloadListStep(); break;
        default: break;
        }
    });
}

void UpdateChain::exitClicked()
{
    m_view->hideWindow();
    // Asked before the timers are stopped, because a run that waits for a timer would no longer be
    // seen as running afterwards.
    if (running())
        resultcode = ResultCode::Nothing;   // a run stopped by the user did nothing
    m_timer1.stop();
    m_retryTimer.stop();
    if (m_depth > 0) {
        // The run stops at its next step or file and the loop ends when it has unwound.
        m_stopRequested = true;
        // cancel makes the current transfer give up, while the disconnect is left to endLoopNow:
        // the steps still on the stack use the same client.
        m_ftp.cancel();
        return;
    }
    endLoopNow();
}

// The common end for an idle EXIT and for a run that has unwound after one. The connection is
// closed before the view is told to leave its loop.
void UpdateChain::endLoopNow()
{
    if (m_ftp.connected()) {
        m_ftp.abort();
        m_ftp.disconnect();
    }
    m_loopEnded = true;
    m_timer1.stop();
    m_retryTimer.stop();
    m_view->endLoop();
}

// ---- steps ----

void UpdateChain::getAppVersionStep()
{
    if (m_stopRequested)
        return;
    // A missing or empty version source leaves localinfo.version as it was, so a version known
    // from before survives.
    const QString v = versionSource ? versionSource() : QString();
    if (!v.isEmpty()) {
        localinfo.version = v;
        debugBlock(QStringLiteral("GetApplicationVersion"), QStringLiteral("section 0"), {localinfo.version});
    }
    // Files of a release installed by this process are in place, though the program that runs
    // is still the one it started as: that release is the current one.
    if (!m_installedRelease.isEmpty()) {
        localinfo.version = m_installedRelease;
        m_view->appendDebug(QStringLiteral("installed by this process: ") + m_installedRelease);
    }
    m_view->setCaption(QStringLiteral("Checking for update --> Current version : ") + localinfo.version);
    m_view->setStepColor(StepGetAppVersion, kGreen);
    m_view->setStepEnabled(StepDecodeBinFile, true);
    decodeLocalStep();
}

// Reads the information file beside the program and puts the server data into the view's boxes.
// The steps after it take host, user and password from those boxes, so what the user types there
// is what counts.
void UpdateChain::decodeLocalStep()
{
    if (m_stopRequested)
        return;
    splitProgramPath();
    localinfo.programname = m_pathname;
    dirname = m_pathname;
    const QString wanted = m_pathname + QStringLiteral(".bin");
    // The name is matched without regard to case, as on the maker's systems.
    localinfo.infofile = FileLookup::findNoCase(m_pathdir, wanted);
    // When no file matches, the path is still composed so that the error message can name the file
    // that was looked for.
    if (localinfo.infofile.isEmpty())
        localinfo.infofile = QDir(m_pathdir).filePath(wanted);
    // For a program called tool this is toolnew.bin, the name under which dlInfoStep stores its
    // download.
    localinfo.newinfofile = m_pathname + QStringLiteral("new.bin");

    // A folder, a device or a file that cannot be read counts as missing.
    bool readOk = false;
    QByteArray decoded;
    if (QFileInfo(localinfo.infofile).isFile())
        decoded = RunningSum::readDecoded(localinfo.infofile, &readOk);
    if (!readOk) {
        m_view->setStepColor(StepDecodeBinFile, Clr::Red);
        resultcode = ResultCode::NoLocalInfo;
        errorReport(QStringLiteral("The file we need to open and decode is not pressent.")
                        + QStringLiteral("\nFilename             : ") + localinfo.infofile
                        + errorPlace(QStringLiteral("DecodeLocalBinFileClick"))
                        + QStringLiteral("\nLine of Error        : ") + QString::number(601),
                    QStringLiteral("DecodeLocalBinFileClick"), QStringLiteral("section 0"), {localinfo.infofile},
                    QStringLiteral("File does not exists. Error"));
        return;
    }
    const QString text = InfoFile::textOf(decoded);
    // The window and the log get the masked text, while parseLocal below needs the unmasked one:
    // parsing the masked text would yield the mask as the password.
    const QString shown = InfoFile::maskPassword(text);
    m_view->appendLocalInfo(shown);
    debugBlock(QStringLiteral("DecodeLocalBinFileClick"), QStringLiteral("section 1 File Decoded info below"),
               InfoFile::lines(shown));
    // A value the file does not give leaves its box as it was.
    const int seen = InfoFile::parseLocal(text, localinfo);
    const QString values[] = {localinfo.host, localinfo.portText, localinfo.user, localinfo.password};
    for (int v = 1; v <= 4; ++v)
        if (seen & (1 << v))
            m_view->setServerBox(v, values[v - 1]);
    m_view->setStepColor(StepDecodeBinFile, kGreen);
    m_view->setStepEnabled(StepConnect, true);
    pingStep();
}

void UpdateChain::pingStep()
{
    if (m_stopRequested)
        return;
    m_view->setStatus(QStringLiteral("Pinging for host..."));
    const QString host = m_view->hostText();
    // A failed lookup ends the chain with a status line and a red panel, without an error box and
    // without a countdown.
    if (!hostResolves(host)) {
        m_view->setStatus(host + QStringLiteral(" not found"));
        m_view->setStepColor(StepPing, Clr::Red);
        resultcode = ResultCode::HostNotFound;
        return;
    }
    m_view->setStatus(QStringLiteral("Ping OK ..."));
    m_view->setStepColor(StepPing, kGreen);
    connectStep();
}

// An existing connection is used again, so a click on this step while connected goes straight to
// the folder check. The direct attempt uses passive mode and no proxy, unlike secondAttempt.
void UpdateChain::connectStep()
{
    if (m_stopRequested)
        return;
    if (!m_ftp.connected() && !connectfailed) {
        directattempt = true;
        m_ftp.host = m_view->hostText();
        m_ftp.port = localinfo.port > 0 ? localinfo.port : InfoFile::DefaultPort;
        m_ftp.userId = m_view->userText();
        m_ftp.password = m_view->passwordText();
        m_ftp.passive = true;
        m_ftp.proxy.clear();
        m_ftp.proxyPort = 21;
        m_ftp.timeoutMs = m_settings.connectTimeOut;
        if (!m_ftp.connect()) {
            // EXIT during the attempt also makes connect fail. Without this test a countdown would
            // be started for a run that is to end.
            if (m_stopRequested)
                return;
            connectfailed = true;
            // Ticks show 25, 24 and so on. The tick that shows 8 lowers the counter to 7, which is
            // below 8, so the 18th tick is the first to call secondAttempt.
            countdown = 25;
            m_timer1.start();
            m_view->setStepColor(StepConnect, Clr::Yellow);
            return;
        }
    }
    folderCheck("ConnectToServerClick");
}

// Both ways of connecting meet here, and handler says which of them an error message names. The
// server folder has to be the program's name: for tool the current folder must be /tool, otherwise
// a change to it is sent.
void UpdateChain::folderCheck(const char *handler)
{
    if (m_stopRequested)
        return;
    // The client's events replace this value with the outcome of the command. If the folder is
    // already right no command is sent and the value stays Awaited, which passes, as just Failed
    // stops the step.
    transactionflag = Transaction::Awaited;
    if (m_ftp.currentDir() != QLatin1Char('/') + localinfo.programname) {
        m_ftp.changeDir(localinfo.programname);
        pump();
    }
    if (transactionflag == Transaction::Failed) {
        m_view->setStepColor(StepConnect, Clr::Red);
        resultcode = ResultCode::ChangeDirFailed;
        errorReport(QStringLiteral("The changedir command failed.") + QStringLiteral("\nDirname              : ")
                        + dirname + errorPlace(QLatin1String(handler)),
                    QLatin1String(handler), QStringLiteral("section 1"), {dirname},
                    QStringLiteral("Change Directory Error"));
        return;
    }
    // The connection stands: failures of the attempts that led here are over.
    resultcode = ResultCode::Nothing;
    m_view->setStepColor(StepConnect, kGreen);
    m_view->setStepEnabled(StepDLInfoBinFile, true);
    dlInfoStep();
}

// Each tick flips the status colour, which makes the line blink, and shows the counter before
// lowering it. The chain that follows a successful attempt runs inside this tick.
void UpdateChain::countdownTick()
{
    m_view->setStatusColor(m_view->statusColor() == Clr::BtnFace ? Clr::Yellow : Clr::BtnFace);
    m_view->setStatus(QStringLiteral("CountDown for retry : ") + QString::number(countdown));
    --countdown;
    if (countdown <= 0) {
        m_timer1.stop();
        m_view->setStatusColor(Clr::BtnFace);
    }
    if (countdown < 8) {
        // Stopped before the attempt, which may carry the chain through all its downloads. The
        // timer is started again below only if there is still no connection.
        m_timer1.stop();
        directattempt = false;
        connectfailed = true;
        secondAttempt();
        if (!m_ftp.connected()) {
            // After the loop has ended on a failed attempt nothing is tried again.
            if (!m_loopEnded && !m_stopRequested)
                m_timer1.start();
        } else {
            m_view->setStatusColor(Clr::BtnFace);
        }
    }
}

void UpdateChain::secondAttempt()
{
    m_ftp.host = m_view->hostText();
    m_ftp.port = 21;
    m_ftp.passive = false;
    // The proxy is told the real server through the login name: user u and host h give u@h. Port
    // 21 and active mode are fixed for this attempt, whatever the local file says.
    m_ftp.userId = m_view->userText() + QLatin1Char('@') + m_view->hostText();
    m_ftp.password = m_view->passwordText();
    m_ftp.proxy = m_settings.proxyHost;
    m_ftp.proxyPort = m_settings.proxyPort;
    m_ftp.timeoutMs = m_settings.connectTimeOut;
    m_ftp.connect();
    if (!m_ftp.connected())
        return;
    folderCheck("Button1Click");
}

// Success is read from transactionflag, which the client's events set, and not from the return of
// download. A transfer without a success event therefore counts as failed. raised is set but not
// cleared here, so one flag can gather several fetches.
bool UpdateChain::fetch(const QString &remote, const QString &localPath, qint64 maxBytes, bool *raised)
{
    transactionflag = Transaction::Awaited;
    if (m_ftp.download(remote, localPath, maxBytes) == FtpClient::Outcome::Raised)
        *raised = true;
    pump();
    return transactionflag == Transaction::Succeeded;
}

bool UpdateChain::fetchInfoFile(const QString &remote, const QString &target, QByteArray *content, bool *raised)
{
    // The information file and its signature, both bounded; the text read is the text verified.
    if (!fetch(remote, target, InfoFile::MaxInfoBytes, raised))
        return false;
    const QString sigTemp = target + QStringLiteral(".sig");
    const bool sigOk = fetch(remote + QStringLiteral(".sig"), sigTemp, Signature::Size, raised);
    // The signature is read and its temporary file removed before the outcome is tested, so no
    // return path leaves that file behind.
    const QByteArray sig = RunningSum::readDecoded(sigTemp);
    QFile::remove(sigTemp);
    if (!sigOk)
        return false;
    bool readOk = false;
    *content = RunningSum::readDecoded(target, &readOk);
    // The buffer that was verified is the one handed back, so a change to the file after this
    // point cannot alter what gets parsed. On false the buffer may hold unverified bytes and
    // callers must ignore it.
    if (!readOk || !m_signature.verify(*content, sig)) {
        m_view->appendDebug(QStringLiteral("signature check failed: ") + remote
                            + (m_keyProblem.isEmpty() ? QString() : QStringLiteral(": ") + m_keyProblem));
        return false;
    }
    return true;
}

void UpdateChain::dlInfoStep()
{
    if (m_stopRequested)
        return;
    // The old list goes before the download starts, so that any failure below leaves no list that
    // could still be installed.
    forgetList();
    splitProgramPath();
    localinfo.programname = m_pathname;
    // Until now this field held the path of the local file. For tool it becomes toolV2.bin, used
    // both as the name on the server and as the name of the kept copy.
    localinfo.infofile = m_pathname + QStringLiteral("V2.bin");
    const QString target = QDir::current().filePath(localinfo.newinfofile);
    bool raised = false;
    QByteArray content;
    const bool ok = fetchInfoFile(localinfo.infofile, target, &content, &raised);
    // After EXIT the partial file is removed and the step ends without an error box or a result
    // code of its own.
    if (!ok && m_stopRequested) {
        QFile::remove(target);
        return;
    }
    // A time-out is not reported as a failure: the step returns and retryTick starts the whole
    // chain again on a new connection.
    if (!ok && raised && timeoutstate == TimeoutState::ClientTimedOut) {
        QFile::remove(target);
        pump();
        m_retryTimer.start();
        return;
    }
    pump();
    if (!ok) {
        QFile::remove(target);   // nothing unverified stays
        m_view->setStepColor(StepDLInfoBinFile, Clr::Red);
        resultcode = ResultCode::InfoDownloadFailed;
        errorReport(QStringLiteral("Download file failed.") + QStringLiteral("\nFilename              : ")
                        + localinfo.newinfofile + errorPlace(QStringLiteral("DLInfoBinFileClick")),
                    QStringLiteral("DLInfoBinFileClick"), QStringLiteral("section 1"), {localinfo.newinfofile},
                    QStringLiteral("Download file Error"));
        return;
    }
    const QString text = InfoFile::textOf(content);
    m_view->appendRemoteInfo(text);
    debugBlock(QStringLiteral("DLInfoBinFileClick"), QStringLiteral("section 2 file decoded info below"),
               InfoFile::lines(text));
    // The callback gets section numbers from 1, the bits count from 0. If sections 1 and 3 are
    // read, in that order, bits 0 and 2 are set and the count is 3, so uncheckedSections can later
    // report section 2 as missing.
    InfoFile::parseRemote(text, remoteinfo.version, filelist, [this](int n) {
        m_sectionRead.set(std::size_t(n - 1));
        entryindex = n;
        localinfo.filecount = n;
        m_view->setProgressText(QString::number(n) + QStringLiteral(" Files to download"));
    });
    QStringList listing;
    for (int i = 0; i < entryindex; ++i) {
        const DownloadInfo &e = filelist[i];
        listing << e.remotefile << e.localfile;
        for (int v : {e.dropsuffixflag, e.backupflag, e.reserved6, e.startflag, e.subdirflag, e.retryflag,
                      e.maxretry, e.reserved11})
            listing << QString::number(v);
        listing << e.sha256 << QString::number(e.size);
    }
    debugBlock(QStringLiteral("DLInfoBinFileClick"), QStringLiteral("section 2 file info for files readed"), listing);

    // Keep the copy under the program's name + "V2.bin" in the current folder.
    const QString keep = QDir::current().filePath(localinfo.infofile);
    const QString old = QDir::current().filePath(QFileInfo(localinfo.infofile).completeBaseName()
                                                 + QStringLiteral(".oldinibin"));
    // QFile::rename does not overwrite, so a leftover from an earlier run would block the rename
    // that follows.
    if (QFileInfo::exists(old))
        QFile::remove(old);
    // The previous copy moves aside first and is deleted only when the new one has taken its name.
    // A rename that fails is merely logged, as the chain goes on with the list already parsed in
    // memory.
    if (QFile::rename(keep, old)) {
        if (QFile::rename(target, keep))
            QFile::remove(old);
        else
            debugBlock(QStringLiteral("DLInfoBinFileClick"),
                       QStringLiteral("section RenameFile file with al the connection info inside"),
                       {localinfo.newinfofile, localinfo.infofile});
    } else {
        debugBlock(QStringLiteral("DLInfoBinFileClick"),
                   QStringLiteral("section renaming .bin file with al the connection info inside"),
                   {localinfo.infofile, QFileInfo(old).fileName()});
    }
    m_view->setStepColor(StepDLInfoBinFile, kGreen);
    // Set before the comparison, which returns at once while the state is None.
    setListState(ListState::Read);
    compareStep();
}

void UpdateChain::retryTick()
{
    m_view->setStatus(QStringLiteral("Retry"));
    // The timer repeats, so it is stopped to give one restart for each time-out.
    m_retryTimer.stop();
    timeoutstate = TimeoutState::Retrying;
    // The old connection gets its own time limit for the disconnect. It has to go, because
    // connectStep would otherwise keep using it.
    m_ftp.timeoutMs = m_settings.retryDisconnectTimeOut;
    if (m_ftp.connected())
        m_ftp.disconnect();
    m_ftp.timeoutMs = m_settings.connectTimeOut;
    m_ftp.passive = false;
    startChain();
}
