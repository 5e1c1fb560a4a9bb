#pragma once
// FTP client on libcurl for the update chain. Calls block the calling thread but keep
// handling its events; outcomes arrive as events on the same thread, as with an
// event-driven client component.
#include <QString>
#include <QStringList>

enum class FtpCommand { ChangeDir, Download };

class FtpEvents {
public:
    virtual ~FtpEvents() = default;
    virtual void ftpStatus(const QString &) {}
    virtual void ftpConnect() {}
    virtual void ftpDisconnect() {}
    virtual void ftpHostResolved() {}
    virtual void ftpInvalidHost() {}
    virtual void ftpConnectionFailed() {}
    virtual void ftpPacketRecvd(qint64, qint64) {}
    virtual void ftpError(const QString &) {}
    virtual void ftpConnectionRequired() {}
    virtual void ftpTransactionStart() {}
    virtual void ftpTransactionStop() {}
    virtual void ftpFailure(FtpCommand) {}
    virtual void ftpSuccess(FtpCommand) {}
    // Login data missing or refused; return true when the client's login data were
    // changed and the login should be tried again.
    virtual bool ftpAuthenticationNeeded() { return false; }
    virtual bool ftpAuthenticationFailed() { return false; }
};

class FtpClient {
public:
    explicit FtpClient(FtpEvents *events);
    ~FtpClient();
    FtpClient(const FtpClient &) = delete;
    FtpClient &operator=(const FtpClient &) = delete;

    QString host;
    int port = 21;
    QString userId;
    QString password;
    bool passive = true;
    QString proxy;       // with a proxy host set the client logs in there with userId
    int proxyPort = 21;
    int timeoutMs = 5000;  // longest time without any traffic

    // Connects and logs in; false when it failed (ConnectionFailed was reported).
    bool connect();
    bool connected() const { return m_connected; }
    bool busy() const { return m_busy; }   // a command or transfer is under way
    QString currentDir() const;
    // Changes to a folder below the current one; the outcome arrives as Success or Failure.
    void changeDir(const QString &name);

    enum class Outcome { Done, Failed, Raised };
    // Fetches one file (binary) to localPath, at most maxBytes and never more than the
    // server announced. Done: Success reported. Failed: Failure reported (also for a
    // transfer cut off at its limit). Raised: cancelled, timed out or the connection broke.
    Outcome download(const QString &remote, const QString &localPath, qint64 maxBytes);

    void cancel();      // ends the running operation
    void abort() { cancel(); }
    void disconnect();

    // Replaces the password in a PASS command of a trace line.
    static QString maskTraceLine(const QString &line);

    // Internal, for the curl callbacks.
    struct Impl;

private:
    int perform();    // CURLcode
    void setupCommon();
    QString baseUrl() const;
    QString dirUrl() const;

    FtpEvents *m_events;
    Impl *d;
    bool m_connected = false;
    bool m_busy = false;
    bool m_cancel = false;
    bool m_disconnectAfter = false;
    QString m_entryPath = QStringLiteral("/");
    QStringList m_dirs;
};
