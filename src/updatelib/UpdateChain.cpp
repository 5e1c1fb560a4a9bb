#include "UpdateChain.h"
#include "Colors.h"
#include "ConvertError.h"
#include "DialogService.h"
#include "Platform.h"
#include "RunningSum.h"
#include "ShellService.h"
#include "Sleep.h"
#include "VersionCompare.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <cstdio>
#include <unistd.h>

namespace {
const QString kDashes(50, QLatin1Char('-'));
constexpr quint32 kGreen = 0x008000, kPurple = 0x800080;

QString qualified(const QString &handler)
{
    return QStringLiteral("TCheckForUpgradeForm::") + handler;
}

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
        return getnameinfo(reinterpret_cast<sockaddr *>(&sa), sizeof sa, name, sizeof name, nullptr, 0,
                           NI_NAMEREQD) == 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    addrinfo *res = nullptr;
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

UpdateChain::UpdateChain(UpdateView *view, const UpdateSettings &settings, QObject *parent)
    : QObject(parent), m_view(view), m_settings(settings), m_ftp(this)
{
    programPath = QCoreApplication::applicationFilePath();
    versionSource = [] { return Platform::fileVersion(); };
    endProcess = [](int code) {
        std::fflush(nullptr);
        ::_exit(code);
    };
    if (!settings.publicKeyFile.isEmpty()) {
        // A key that cannot be read leaves no key at all: nothing verifies.
        if (!m_signature.loadKeyFile(settings.publicKeyFile))
            m_signature.clearKey();
    }
    m_ftp.timeoutMs = settings.connectTimeOut;

    m_retryTimer.setObjectName(QStringLiteral("RetryTimer"));
    m_autoStartTimer.setObjectName(QStringLiteral("AutomaticStartDownloadTimer"));
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_retryTimer.setInterval(settings.retryInterval);
    m_autoStartTimer.setInterval(settings.autoStartInterval);
    m_timer1.setInterval(settings.countdownInterval);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] { guarded([this] { retryTick(); }); });
    connect(&m_autoStartTimer, &QTimer::timeout, this, [this] { guarded([this] { autoStartTick(); }); });
    connect(&m_timer1, &QTimer::timeout, this, [this] { guarded([this] { countdownTick(); }); });
    m_autoStartTimer.start();
    localinfo.port = InfoFile::DefaultPort;
}

UpdateChain::~UpdateChain() = default;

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

void UpdateChain::errorReport(const QString &message, const QString &handler, const QString &section,
                              const QStringList &data, const QString &caption)
{
    debugBlock(handler, section, data);
    DialogService::instance().messageBox(m_view->dialogParent(), message, caption, Dlg::OkOnly, Dlg::Error);
}

// ---- window handlers ----

void UpdateChain::windowShown()
{
    m_loopEnded = false;
    if (!m_autoStartTimer.isActive() && directstart == 1)
        m_autoStartTimer.start();
}

void UpdateChain::autoStartTick()
{
    if (directstart != 1)
        return;
    m_view->setStartEnabled(false);
    m_autoStartTimer.stop();
    startClicked();
}

void UpdateChain::startClicked()
{
    guarded([this] {
        for (UpdateStep s : {StepGetAppVersion, StepDecodeBinFile, StepConnect, StepDLInfoBinFile,
                             StepCompareVersions, StepStartDLFilelist})
            m_view->setStepColor(s, Clr::BtnFace);
        m_view->setStepEnabled(StepGetAppVersion, true);
        timeoutstate = 0;
        connectfailed = false;
        getAppVersionStep();
    });
}

void UpdateChain::stepClicked(UpdateStep step)
{
    guarded([this, step] {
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
    const QString v = versionSource ? versionSource() : QString();
    if (!v.isEmpty()) {
        localinfo.version = v;
        debugBlock(QStringLiteral("GetApplicationVersion"), QStringLiteral("section 0"), {localinfo.version});
    }
    m_view->setCaption(QStringLiteral("Checking for update --> Current version : ") + localinfo.version);
    m_view->setStepColor(StepGetAppVersion, kGreen);
    m_view->setStepEnabled(StepDecodeBinFile, true);
    decodeLocalStep();
}

void UpdateChain::decodeLocalStep()
{
    splitProgramPath();
    localinfo.programname = m_pathname;
    dirname = m_pathname;
    const QString wanted = m_pathname + QStringLiteral(".bin");
    localinfo.infofile = QDir(m_pathdir).filePath(wanted);
    // The name is matched without regard to case, as on the maker's systems.
    const QStringList found = QDir(m_pathdir).entryList(QDir::Files | QDir::Hidden);
    for (const QString &f : found) {
        if (f.compare(wanted, Qt::CaseInsensitive) == 0) {
            localinfo.infofile = QDir(m_pathdir).filePath(f);
            if (f == wanted)
                break;
        }
    }
    localinfo.newinfofile = m_pathname + QStringLiteral("new.bin");

    if (!QFileInfo::exists(localinfo.infofile)) {
        m_view->setStepColor(StepDecodeBinFile, Clr::Red);
        resultcode = ResultCode::NoLocalInfo;
        errorReport(QStringLiteral("The file we need to open and decode is not pressent.")
                        + QStringLiteral("\nFilename             : ") + localinfo.infofile
                        + QStringLiteral("\nError in function : ") + qualified(QStringLiteral("DecodeLocalBinFileClick"))
                        + QStringLiteral("\nFile of Error        : ") + QString::fromLatin1(sourceFileText())
                        + QStringLiteral("\nLine of Error        : ") + QString::number(601),
                    QStringLiteral("DecodeLocalBinFileClick"), QStringLiteral("section 0"), {localinfo.infofile},
                    QStringLiteral("File does not exists. Error"));
        return;
    }
    const QString text = InfoFile::textOf(RunningSum::readDecoded(localinfo.infofile));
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
    m_view->setStatus(QStringLiteral("Pinging for host..."));
    const QString host = m_view->hostText();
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

void UpdateChain::connectStep()
{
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
            connectfailed = true;
            countdown = 25;
            m_timer1.start();
            m_view->setStepColor(StepConnect, Clr::Yellow);
            return;
        }
    }
    folderCheck("ConnectToServerClick");
}

void UpdateChain::folderCheck(const char *handler)
{
    transactionflag = -1;
    if (m_ftp.currentDir() != QLatin1Char('/') + localinfo.programname) {
        m_ftp.changeDir(localinfo.programname);
        pump();
    }
    if (transactionflag == 0) {
        m_view->setStepColor(StepConnect, Clr::Red);
        resultcode = ResultCode::ChangeDirFailed;
        errorReport(QStringLiteral("The changedir command failed.") + QStringLiteral("\nDirname              : ")
                        + dirname + QStringLiteral("\nError in function : ") + qualified(QLatin1String(handler))
                        + QStringLiteral("\nFile of Error        : ") + QString::fromLatin1(sourceFileText()),
                    QLatin1String(handler), QStringLiteral("section 1"), {dirname},
                    QStringLiteral("Change Directory Error"));
        return;
    }
    m_view->setStepColor(StepConnect, kGreen);
    m_view->setStepEnabled(StepDLInfoBinFile, true);
    dlInfoStep();
}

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
        m_timer1.stop();
        directattempt = false;
        connectfailed = true;
        secondAttempt();
        if (!m_ftp.connected()) {
            // After the loop has ended on a failed attempt nothing is tried again.
            if (!m_loopEnded)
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

bool UpdateChain::fetchVerified(const QString &remote, const QString &temp, bool *raised)
{
    // Both the file and its signature; only a reported success counts.
    transactionflag = -1;
    if (m_ftp.download(remote, temp) == FtpClient::Outcome::Raised)
        *raised = true;
    pump();
    if (transactionflag != 1)
        return false;
    const QString sigTemp = temp + QStringLiteral(".sig");
    transactionflag = -1;
    if (m_ftp.download(remote + QStringLiteral(".sig"), sigTemp) == FtpClient::Outcome::Raised)
        *raised = true;
    pump();
    const bool sigOk = transactionflag == 1;
    const QByteArray sig = RunningSum::readDecoded(sigTemp);
    QFile::remove(sigTemp);
    if (!sigOk)
        return false;
    bool readOk = false;
    const QByteArray content = RunningSum::readDecoded(temp, &readOk);
    if (!readOk || !m_signature.verify(content, sig)) {
        m_view->appendDebug(QStringLiteral("signature check failed: ") + remote);
        return false;
    }
    return true;
}

void UpdateChain::dlInfoStep()
{
    splitProgramPath();
    localinfo.programname = m_pathname;
    localinfo.infofile = m_pathname + QStringLiteral("V2.bin");
    const QString target = QDir::current().filePath(localinfo.newinfofile);
    bool raised = false;
    const bool ok = fetchVerified(localinfo.infofile, target, &raised);
    if (!ok && raised && timeoutstate == 1) {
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
                        + localinfo.newinfofile + QStringLiteral("\nError in function : ")
                        + qualified(QStringLiteral("DLInfoBinFileClick")) + QStringLiteral("\nFile of Error        : ")
                        + QString::fromLatin1(sourceFileText()),
                    QStringLiteral("DLInfoBinFileClick"), QStringLiteral("section 1"), {localinfo.newinfofile},
                    QStringLiteral("Download file Error"));
        return;
    }
    const QString text = InfoFile::textOf(RunningSum::readDecoded(target));
    m_view->appendRemoteInfo(text);
    debugBlock(QStringLiteral("DLInfoBinFileClick"), QStringLiteral("section 2 file decoded info below"),
               InfoFile::lines(text));
    entryindex = 0;
    InfoFile::parseRemote(text, remoteinfo.version, filelist, [this](int n) {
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
    }
    debugBlock(QStringLiteral("DLInfoBinFileClick"), QStringLiteral("section 2 file info for files readed"), listing);

    // Keep the copy under the program's name + "V2.bin" in the current folder.
    const QString keep = QDir::current().filePath(localinfo.infofile);
    const QString old = QDir::current().filePath(QFileInfo(localinfo.infofile).completeBaseName()
                                                 + QStringLiteral(".oldinibin"));
    if (QFileInfo::exists(old))
        QFile::remove(old);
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
    m_view->setStepEnabled(StepCompareVersions, true);
    compareStep();
}

void UpdateChain::retryTick()
{
    m_view->setStatus(QStringLiteral("Retry"));
    m_retryTimer.stop();
    timeoutstate = 2;
    m_ftp.timeoutMs = m_settings.retryDisconnectTimeOut;
    if (m_ftp.connected())
        m_ftp.disconnect();
    m_ftp.timeoutMs = m_settings.connectTimeOut;
    m_ftp.passive = false;
    startClicked();
}

void UpdateChain::compareStep()
{
    auto proceed = [this] {
        m_view->setStepColor(StepCompareVersions, kGreen);
        m_view->setStepEnabled(StepStartDLFilelist, true);
        downloadListStep();
    };
    if (skipversioncheck == 1) {
        proceed();
        return;
    }
    const int r = compareVersions(localinfo.version.toLatin1(), remoteinfo.version.toLatin1());
    debugBlock(QStringLiteral("CompareVersionsClick"), QStringLiteral("section 0 comparing versions"),
               {localinfo.version, remoteinfo.version, QStringLiteral("result of comparision = ") + QString::number(r)});
    QString question;
    if (r == 0) {
        m_view->setStepColor(StepCompareVersions, Clr::Yellow);
        question = QStringLiteral("No new version found!\nDo you want to re-download this version?");
    } else if (r > 0) {
        m_view->setStepColor(StepCompareVersions, kPurple);
        question = QStringLiteral("You alreaddy have the latest version!\nDo you want to re-download this version?");
    } else {
        const QString pad(20, QLatin1Char(' '));
        question = QStringLiteral("New version found! \nCurrent Version : ") + localinfo.version + pad
            + QStringLiteral("\nNew Version      : ") + remoteinfo.version + pad
            + QStringLiteral("\n\nDo you which to download?");
    }
    const int answer = DialogService::instance().messageBox(m_view->dialogParent(), question,
                                                            QStringLiteral("Attention"), Dlg::YesNo, Dlg::Question);
    if (answer == Dlg::Yes) {
        proceed();
        return;
    }
    if (r < 0) {
        m_view->setStepColor(StepCompareVersions, Clr::Blue);
        resultcode = ResultCode::Nothing;
    }
}

bool UpdateChain::downloadEntry(const DownloadInfo &e, bool *refused)
{
    *refused = false;
    targetpath.clear();
    QString remote;
    QString rel;
    const QString stored = UpdateFiles::storedName(e);
    const QString relWanted = e.subdirflag == 1 ? e.subdir + QLatin1Char('/') + stored : stored;
    if (!UpdateFiles::safeRelative(e.remotefile, &remote) || !UpdateFiles::safeRelative(relWanted, &rel)
        || (e.subdirflag == 1 && !UpdateFiles::safeRelative(e.subdir, nullptr))) {
        *refused = true;
        m_view->setFileNames(e.remotefile, QFileInfo(stored).fileName());
        debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral("refused file name"),
                   {e.remotefile, e.localfile, e.subdir});
        return false;
    }
    const QDir prog(programFolder());
    const QString target = prog.filePath(rel);
    const QFileInfo ti(target);
    targetpath = ti.absolutePath() + QLatin1Char('/');
    if (!QFileInfo::exists(ti.absolutePath())) {
        // Note each folder level this run creates, outermost first.
        QStringList missing;
        for (QString d = ti.absolutePath(); !QFileInfo::exists(d); d = QFileInfo(d).absolutePath())
            missing.prepend(d);
        if (!QDir().mkpath(ti.absolutePath()))
            return false;
        for (const QString &d : missing)
            m_record.noteCreatedDir(d);
    }
    m_view->setFileNames(remote, ti.fileName());
    const QString temp = targetpath + QLatin1Char('.') + ti.fileName() + QStringLiteral(".part");
    bool raised = false;
    bool ok = false;
    try {
        ok = fetchVerified(remote, temp, &raised);
        SleepForXTime(75);
        pump();
        SleepForXTime(25);
        pump();
    } catch (...) {
        raised = true;
        ok = false;
    }
    if (raised) {
        debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral("section 1 catch of downloading files FAILED"),
                   {targetpath + ti.fileName()});
        resultcode = ResultCode::DownloadRaised;
    }
    pump();
    if (!ok) {
        QFile::remove(temp);
        return false;
    }
    debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral(" decoding file"), {targetpath + ti.fileName()});
    if (!RunningSum::decodeFile(1, temp)) {
        QFile::remove(temp);
        return false;
    }
    const bool existed = QFileInfo::exists(target);
    QString why;
    if (!m_record.install(temp, target, &why)) {
        m_view->appendDebug(why);
        return false;
    }
    if (!existed && e.startflag == 1)
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeOwner | QFile::ExeGroup
                                          | QFile::ExeOther | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

void UpdateChain::downloadListStep()
{
    bool errordownloadflag = false;
    int retries = 0;
    m_record.clear();
    for (int i = 0; i < localinfo.filecount && i < InfoFile::MaxEntries;) {
        const DownloadInfo &e = filelist[i];
        m_ftp.timeoutMs = m_settings.fileTimeOut;
        transactionflag = -1;
        m_view->setProgressText(QString::number(entryindex - i) + QStringLiteral(" Files to download --> ")
                                + QString::number(i) + QStringLiteral(" files downloaded."));
        bool refused = false;
        if (downloadEntry(e, &refused)) {
            ++i;
            continue;
        }
        QString section;
        if (!refused && e.retryflag == 1) {
            ++retries;
            if (e.maxretry >= retries)
                continue;   // the same entry again
            section = QStringLiteral("section 2 retrys are all done errordownloadflag is set to 1");
        } else {
            section = QStringLiteral("Download file failed");
        }
        errordownloadflag = true;
        resultcode = ResultCode::FileFailed;
        const QString failed = targetpath + QFileInfo(UpdateFiles::storedName(e)).fileName();
        errorReport(QStringLiteral("Download file failed.") + QStringLiteral("\nFilename              : ") + failed
                        + QStringLiteral("\nError in function : ") + qualified(QStringLiteral("StartDLFilelistClick"))
                        + QStringLiteral("\nFile of Error        : ") + QString::fromLatin1(sourceFileText()),
                    QStringLiteral("StartDLFilelistClick"), section, {failed}, QStringLiteral("Download file Error"));
        ++i;
    }
    m_ftp.timeoutMs = m_settings.connectTimeOut;
    if (errordownloadflag)
        finishRestore();
    else
        finishSuccess();
}

void UpdateChain::finishRestore()
{
    errorReport(QStringLiteral("Downloading failed.") + QStringLiteral("\nError in function : ")
                    + qualified(QStringLiteral("StartDLFilelistClick")) + QStringLiteral("\nFile of Error        : ")
                    + QString::fromLatin1(sourceFileText()) + QStringLiteral("\n\nAutomatic restoring of old configuration"),
                QStringLiteral("StartDLFilelistClick"), QStringLiteral(" errordownloadflag is set to 1 restoring all files"),
                {}, QStringLiteral("Download file Error"));
    const QStringList notBack = m_record.restore();
    for (const QString &n : notBack)
        m_view->appendDebug(QStringLiteral("could not restore ") + n);
    m_view->setStepColor(StepStartDLFilelist, Clr::Red);
    resultcode = ResultCode::Restored;
}

void UpdateChain::finishSuccess()
{
    const QStringList dropped = m_record.dropBackups();
    for (const QString &b : dropped)
        debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral(" download went well all backup files deleted"), {b});
    m_view->setGauge(100);
    m_view->setStepColor(StepStartDLFilelist, kGreen);
    debugBlock(QStringLiteral("StartDLFilelistClick"), QStringLiteral(" Upgrade was successful"), {});
    DialogService::instance().messageBox(m_view->dialogParent(),
                                         QStringLiteral("Download completed.") + QStringLiteral("\nUpgrade was successful"),
                                         QStringLiteral("Success"), Dlg::OkOnly, Dlg::Information);
    for (int i = 0; i < localinfo.filecount && i < InfoFile::MaxEntries; ++i) {
        if (filelist[i].startflag == 1) {
            startProgramOf(filelist[i]);
            return;
        }
    }
}

void UpdateChain::startProgramOf(const DownloadInfo &e)
{
    QString start = e.localfile;
    if (e.dropsuffixflag == 1)
        start.chop(std::min<qsizetype>(4, start.size()));
    if (e.subdirflag == 1)
        start = e.subdir + QLatin1Char('/') + start;
    QString rel;
    if (!UpdateFiles::safeRelative(start, &rel))
        return;
    const QString path = QDir(programFolder()).filePath(rel);
    ShellService::instance().startProgram(path, QProcess::splitCommand(restartparameters), QDir::currentPath(), true);
    pump(2);
    m_view->hideWindow();
    if (m_ftp.connected())
        m_ftp.abort();
    pump(2);
    resultcode = ResultCode::Updated;
    pump(3);
    m_loopEnded = true;
    m_view->endLoop();
    if (endProcess)
        endProcess(0);
}

// ---- FTP client events ----

void UpdateChain::ftpStatus(const QString &text)
{
    m_view->setStatus(text);
    m_view->appendDebug(text);
    if (text.contains(QLatin1String("Timer Triggered"))) {
        timeoutstate = 1;
        m_ftp.cancel();
    }
}

void UpdateChain::ftpConnect()
{
    m_view->setStatus(QStringLiteral("FTPConnect"));
    m_view->setStepCaption(StepConnect, QStringLiteral("Disconnect"));
}

void UpdateChain::ftpDisconnect()
{
    m_view->setStatus(QStringLiteral("FTPDisconnect"));
    m_view->setStepCaption(StepConnect, QStringLiteral("Connect"));
}

void UpdateChain::ftpHostResolved()
{
    m_view->setStatus(QStringLiteral("FTPHostResolved"));
}

void UpdateChain::ftpInvalidHost()
{
    m_view->setStatus(QStringLiteral("FTPInvalidHost"));
    resultcode = ResultCode::InvalidHost;
}

void UpdateChain::ftpConnectionFailed()
{
    m_view->setStatus(QStringLiteral("FTPConnectionFailed"));
    resultcode = ResultCode::ConnectionFailed;
    if (directattempt)
        return;
    DialogService::instance().messageBox(m_view->dialogParent(), QStringLiteral("FTP Connection Failed"),
                                         QStringLiteral("FTP Connection Failed"), Dlg::OkOnly, Dlg::Error);
    pump(3);
    m_loopEnded = true;
    m_timer1.stop();
    m_view->endLoop();
}

void UpdateChain::ftpPacketRecvd(qint64 got, qint64 total)
{
    const QString t = QStringLiteral("Received ") + QString::number(got) + QStringLiteral(" bytes of ")
        + QString::number(total) + QStringLiteral(" total");
    m_view->setStatus(t);
    m_view->setPacketText(t);
    m_view->setGauge(total > 0 ? int(std::min<qint64>(100, got * 100 / total)) : 0);
}

void UpdateChain::ftpError(const QString &text)
{
    m_view->setStatus(QStringLiteral("FTPError") + text);
    resultcode = ResultCode::FtpError;
}

void UpdateChain::ftpConnectionRequired()
{
    m_view->setStatus(QStringLiteral("FTPConnectionRequired please connect first"));
}

void UpdateChain::ftpTransactionStart()
{
    m_view->setStatus(QStringLiteral("FTPTransactionStart"));
}

void UpdateChain::ftpTransactionStop()
{
    m_view->setStatus(QStringLiteral("FTPTransactionStop"));
    m_view->setGauge(100);
}

void UpdateChain::ftpFailure(FtpCommand kind)
{
    if (kind == FtpCommand::ChangeDir)
        m_view->setStatus(QStringLiteral("FTPFailure ChangeDir failed"));
    else if (kind == FtpCommand::Download)
        m_view->setStatus(QStringLiteral("FTPFailure Download failed 333"));
    resultcode = ResultCode::CommandFailed;
    transactionflag = 0;
}

void UpdateChain::ftpSuccess(FtpCommand)
{
    transactionflag = 1;
}

bool UpdateChain::ftpAuthenticationNeeded()
{
    bool handled = false;
    if (m_ftp.password.isEmpty()) {
        QString v;
        if (DialogService::instance().passwordQuery(m_view->dialogParent(), QStringLiteral("Password needed"),
                                                 QStringLiteral("Enter password: "), v)) {
            m_ftp.password = v;
            handled = true;
        }
    }
    if (m_ftp.userId.isEmpty()) {
        QString v;
        if (DialogService::instance().inputQuery(m_view->dialogParent(), QStringLiteral("User ID needed"),
                                                 QStringLiteral("Enter User ID: "), v)) {
            m_ftp.userId = v;
            handled = true;
        }
    }
    return handled;
}

bool UpdateChain::ftpAuthenticationFailed()
{
    if (DialogService::instance().messageBox(m_view->dialogParent(), QStringLiteral("Authentication Failed. Retry?"),
                                             QStringLiteral("Confirm"), Dlg::YesNo, Dlg::Question)
        != Dlg::Yes)
        return false;
    QString user = m_ftp.userId;
    if (!DialogService::instance().inputQuery(m_view->dialogParent(), QStringLiteral("Reauthenticate"),
                                              QStringLiteral("Enter User ID"), user))
        user = m_ftp.userId;
    QString pass = m_ftp.password;
    if (!DialogService::instance().passwordQuery(m_view->dialogParent(), QStringLiteral("Reauthenticate"),
                                                 QStringLiteral("Enter Password"), pass))
        pass = m_ftp.password;
    m_ftp.userId = user;
    m_ftp.password = pass;
    return true;
}
