#pragma once
// The update chain: version, local information file, name check, connection,
// remote information file, version comparison, download of the listed files.
#include <QObject>
#include <QTimer>
#include <bitset>
#include <functional>
#include <memory>
#include "FtpClient.h"
#include "InfoFile.h"
#include "Signature.h"
#include "UpdateFiles.h"
#include "UpdateSettings.h"
#include "UpdateView.h"

namespace ResultCode {
enum : int {
    Updated = 1, Nothing = 0, Restored = -1, FileFailed = -2, DownloadRaised = -3, NoLocalInfo = -4,
    FtpError = -5, InvalidHost = -6, CommandFailed = -7, Unsupported = -8, InfoDownloadFailed = -9,
    ChangeDirFailed = -10, ConnectionFailed = -11, StartFailed = -12, IcmpEntryMissing = -80, WinsockStartup = -81,
    WinsockVersion = -82, HostNotFound = -83
};
}

class UpdateChain : public QObject, public FtpEvents {
    Q_OBJECT
public:
    UpdateChain(UpdateView *view, const UpdateSettings &settings, QObject *parent = nullptr);
    ~UpdateChain() override;

    // Settings given by the host before the window is shown.
    QString restartparameters;
    int directstart = 0;
    int skipversioncheck = 0;
    int resultcode = 0;

    // Where the host program lives and what version it is (the running process and the
    // version its application object names by default).
    QString programPath;
    std::function<QString()> versionSource;
    // Ends the host process after a successful update.
    std::function<void(int)> endProcess;

    // Window handlers. While an update runs (its steps, a pending retry or countdown), the
    // start button and the step panels are ignored and EXIT asks the run to stop.
    void startClicked();                 // "Check for newer version"
    void stepClicked(UpdateStep step);   // an enabled step panel
    void exitClicked();                  // "EXIT"
    void windowShown();                  // the loop starts
    bool running() const;

    // What the client's events said of the FTP command last sent.
    enum class Transaction { Awaited = -1, Failed = 0, Succeeded = 1 };
    // The client reported its time-out (during the information file download that starts a
    // retry); Retrying while the retry restarts the chain, which sets None again.
    enum class TimeoutState { None = 0, ClientTimedOut = 1, Retrying = 2 };

    // State, readable for the window and tests.
    InfoRecord localinfo;
    InfoRecord remoteinfo;
    InfoFile::FileList filelist;
    int entryindex = 0;
    Transaction transactionflag = Transaction::Failed;
    TimeoutState timeoutstate = TimeoutState::None;
    bool directattempt = false;
    bool connectfailed = false;
    int countdown = 0;
    QString dirname;
    QString targetpath;

    FtpClient &ftp() { return m_ftp; }
    const UpdateSettings &settings() const { return m_settings; }

    static const char *sourceFileText();

    // FTP client events.
    void ftpStatus(const QString &text) override;
    void ftpConnect() override;
    void ftpDisconnect() override;
    void ftpHostResolved() override;
    void ftpInvalidHost() override;
    void ftpConnectionFailed() override;
    void ftpPacketRecvd(qint64 got, qint64 total) override;
    void ftpError(const QString &text) override;
    void ftpConnectionRequired() override;
    void ftpTransactionStart() override;
    void ftpTransactionStop() override;
    void ftpFailure(FtpCommand kind) override;
    void ftpSuccess(FtpCommand kind) override;
    bool ftpAuthenticationNeeded() override;
    bool ftpAuthenticationFailed() override;

private:
    enum class Origin { User, Retry, Countdown };
    // Runs one update (or its continuation from a timer); one at a time.
    void runChain(Origin origin, const std::function<void()> &fn);
    void guarded(const std::function<void()> &fn);
    void endLoopNow();
    void startChain();
    void getAppVersionStep();
    void decodeLocalStep();
    void pingStep();
    void connectStep();
    void folderCheck(const char *handler);
    void countdownTick();
    void secondAttempt();
    void dlInfoStep();
    void retryTick();
    void compareStep();
    void downloadListStep();
    void autoStartTick();

    bool fetch(const QString &remote, const QString &localPath, qint64 maxBytes, bool *raised);
    bool fetchInfoFile(const QString &remote, const QString &target, QByteArray *content, bool *raised);
    bool downloadEntry(const DownloadInfo &e, bool *refused);
    bool refuseEntry(const DownloadInfo &e, const QString &why);
    QList<int> uncheckedSections() const;
    QList<int> helperNamedSections() const;
    // The signed list in hand: none (none read yet, or the last one failed), read in full, or
    // accepted by the comparison. "Compare Versions" is enabled while a list is in hand and
    // "Start DL filelist" while it is accepted.
    enum class ListState { None, Read, Accepted };
    void setListState(ListState state);
    // Drops the list in hand with its version, entries and count.
    void forgetList();
    void finishSuccess();
    void finishRestore(bool stopped);
    void startProgramOf(const DownloadInfo &e);

    // The lines of an error message that name the handler and this source file.
    static QString errorPlace(const QString &handler);
    void debugBlock(const QString &handler, const QString &section, const QStringList &data);
    void errorReport(const QString &message, const QString &handler, const QString &section,
                     const QStringList &data, const QString &caption);
    void pump(int times = 1);
    QString programFolder() const;
    void splitProgramPath();

    UpdateView *m_view;
    UpdateSettings m_settings;
    FtpClient m_ftp;
    Signature m_signature;
    QString m_keyProblem;            // why no key is there to check signatures
    ReplaceRecord m_record;
    std::bitset<InfoFile::MaxEntries> m_sectionRead;   // file sections of the last signed list
    ListState m_list = ListState::None;
    QString m_installedRelease;      // the release this process installed last, if any
    QTimer m_retryTimer;
    QTimer m_autoStartTimer;
    QTimer m_timer1;
    QString m_pathdir;
    QString m_pathname;
    QString m_localName;             // the file name shown after targetpath (Edit6)
    bool m_loopEnded = false;
    int m_depth = 0;                 // nesting of the running update
    bool m_stopRequested = false;    // EXIT during a run
};
