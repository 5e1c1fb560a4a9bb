#pragma once
// Test helpers for the update library: signing key, coded and signed server files,
// information-file texts and the loopback FTP server.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace UpdateKit {

constexpr const char *kProgram = "Velmo_HXQ_PRO";
constexpr const char *kUser = "r903316";
constexpr const char *kPassword = "kolvi4ne";

// A fresh Ed25519 key pair; the public half is written as PEM for the library's setting.
class Signer {
public:
    Signer();
    ~Signer();
    Signer(const Signer &) = delete;
    Signer &operator=(const Signer &) = delete;
    QByteArray sign(const QByteArray &data) const;
    void writePublicPem(const QString &path) const;
private:
    void *m_key;
};

void writeBytes(const QString &path, const QByteArray &bytes);
// The running-sum coding the server's files are stored in: each byte the sum (mod 256) of the
// plain bytes up to it. writeCoded stores plain in it.
QByteArray coded(const QByteArray &plain);
void writeCoded(const QString &path, const QByteArray &plain);
// Coded file plus its coded detached signature "<path>.sig" (the remote information file).
void writeSigned(const QString &path, const QByteArray &plain, const Signer &signer);

QByteArray localInfo(const QString &host, int port, const QString &user = kUser,
                     const QString &password = kPassword);

struct Entry {
    Entry(const QString &r, const QString &l, int drop = 0, const QString &sub = QString(), int b = 1, int st = 0,
          int sf = 0)
        : remote(r), local(l), dropsuffix(drop), subdir(sub), backup(b), start(st), subdirflag(sf) {}
    QString remote;
    QString local;
    int dropsuffix = 0;
    QString subdir;
    int backup = 1;
    int start = 0;
    int subdirflag = 0;
    int retry = 0;
    int maxretry = 0;
    bool checksum = true;   // values 12 and 13: SHA-256 and size of the content
    QByteArray plain;       // the content they describe when set, else the server's file
};
// The remote information text; the checksums describe the files in serverDir as they are now
// (an empty content for a file that is not there).
QByteArray remoteInfo(const QString &version, const QList<Entry> &entries, const QString &serverDir);

// pyftpdlib on 127.0.0.1 serving root, with the given "user:password" logins.
class FtpServer {
public:
    explicit FtpServer(const QString &root, const QStringList &logins = {QStringLiteral("r903316:kolvi4ne")});
    ~FtpServer();
    int port() const { return m_port; }
    // The next download of this file name stalls for 3 s.
    void stallOnce(const QString &name);
    // Misbehaviour for every download of the file name (see ftpserver.py): "endless",
    // "oversize", "failonce", "hold" (the transfer waits until release()).
    void misbehave(const QString &name, const QString &how);
    void release(const QString &name);
    // While on, every login waits for the reply to its password.
    void holdLogin(bool on);
private:
    QString m_root;
    QProcess m_proc;
    int m_port = 0;
};

// A temporary tree: <tmp>/server/Velmo_HXQ_PRO (the server's program folder) and
// <tmp>/prog (the program folder).
class Tree {
public:
    Tree();
    QString serverRoot() const { return m_dir.filePath(QStringLiteral("server")); }
    QString serverDir() const { return serverRoot() + QLatin1Char('/') + QLatin1String(kProgram); }
    QString progDir() const { return m_dir.filePath(QStringLiteral("prog")); }
    QString prog(const QString &rel) const { return progDir() + QLatin1Char('/') + rel; }
    QString server(const QString &rel) const { return serverDir() + QLatin1Char('/') + rel; }
    QString path(const QString &rel) const { return m_dir.filePath(rel); }
private:
    QTemporaryDir m_dir;
};

// Deterministic content of a given size.
QByteArray content(int size, int seed);
}
