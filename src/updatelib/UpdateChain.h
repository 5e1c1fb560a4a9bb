#pragma once
// The update chain: version, local information file, name check, connection,
// remote information file, version comparison, download of the listed files.
#include <QObject>
#include <QTimer>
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
    ChangeDirFailed = -10, ConnectionFailed = -11, IcmpEntryMissing = -80, WinsockStartup = -81,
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

    // Where the host program lives and what version it is (the running process by default).
    QString programPath;
    std::function<QString()> versionSource;
    // Ends the host process after a successful update.
    std::function<void(int)> endProcess;

    // Window handlers.
    void startClicked();                 // "Check for newer version"
    void stepClicked(UpdateStep step);   // an enabled step panel
    void exitClicked();                  // "EXIT"
    void windowShown();                  // the loop starts

    // State, readable for the window and tests.
    InfoRecord localinfo;
    InfoRecord remoteinfo;
    InfoFile::FileList filelist;
    int entryindex = 0;
    int transactionflag = 0;
    int timeoutstate = 0;
    bool directattempt = false;
    bool connectfailed = false;
    int countdown = 0;
    QString dirname;
    QString targetpath;

    FtpClient &ftp() { return m_ftp; }
    QTimer &retryTimer() { return m_retryTimer; }
    QTimer &autoStartTimer() { return m_autoStartTimer; }
    QTimer &countdownTimer() { return m_timer1; }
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
    void guarded(const std::function<void()> &fn);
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

    bool downloadEntry(const DownloadInfo &e, bool *refused);
    bool fetchVerified(const QString &remote, const QString &temp, bool *raised);
    void finishSuccess();
    void finishRestore();
    void startProgramOf(const DownloadInfo &e);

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
    ReplaceRecord m_record;
    QTimer m_retryTimer;
    QTimer m_autoStartTimer;
    QTimer m_timer1;
    QString m_pathdir;
    QString m_pathname;
    bool m_loopEnded = false;
};
