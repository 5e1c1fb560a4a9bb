/*
 * Builds the two sides of an update test on disk: information texts, running-sum coded files with
 * Ed25519 signatures, and a Python FTP process to serve them. Plain bytes pass through coded() and
 * end in writeBytes(), which creates parent folders and throws on failure. Server files must be in
 * place before remoteInfo() runs, because it reads them back to compute checksums. A running
 * FtpServer is steered through marker files beside its root, not through calls into the process.
 */
#include "UpdateTestKit.h"
#include "RunningSum.h"
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <stdexcept>

namespace UpdateKit {

Signer::Signer() : m_key(nullptr)
{
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY *k = nullptr;
    EVP_PKEY_keygen_init(ctx);
    EVP_PKEY_keygen(ctx, &k);
    EVP_PKEY_CTX_free(ctx);
    m_key = k;
}

Signer::~Signer()
{
    EVP_PKEY_free(static_cast<EVP_PKEY *>(m_key));
}

QByteArray Signer::sign(const QByteArray &data) const
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // An Ed25519 signature is always 64 bytes, so the buffer needs no size query; len passes its
    // capacity in.
    QByteArray sig(64, '\0');
    size_t len = 64;
    // The digest argument stays null because Ed25519 does its own hashing and accepts only the
    // one-shot EVP_DigestSign, not update calls.
    EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY *>(m_key));
    EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(sig.data()), &len,
                   reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()));
    EVP_MD_CTX_free(ctx);
    return sig;
}

void Signer::writePublicPem(const QString &path) const
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, static_cast<EVP_PKEY *>(m_key));
    char *data = nullptr;
    // data points into memory owned by the BIO, so the bytes must be copied before BIO_free.
    const long n = BIO_get_mem_data(bio, &data);
    writeBytes(path, QByteArray(data, int(n)));
    BIO_free(bio);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray coded(const QByteArray &plain)
{
    QByteArray out(plain.size(), Qt::Uninitialized);
    // The sum wraps at 256: plain bytes 1, 2, 255 become 1, 3, 2. A decoder subtracts the
    // preceding coded byte from each one.
    unsigned char sum = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(plain[i]));
        out[i] = static_cast<char>(sum);
    }
    return out;
}

void writeCoded(const QString &path, const QByteArray &plain)
{
    writeBytes(path, coded(plain));
}

void writeSigned(const QString &path, const QByteArray &plain, const Signer &signer)
{
    writeCoded(path, plain);
    // The signature covers the plain bytes, not the coded ones, and is then coded itself. A reader
    // has to decode both files before verifying.
    writeCoded(path + QStringLiteral(".sig"), signer.sign(plain));
}

QByteArray localInfo(const QString &host, int port, const QString &user, const QString &password)
{
    return QStringLiteral("[MAIN]\r\nHost= %1\r\nPort= %2\r\nUser= %3\r\nPassword= %4\r\n[ENDMAIN]\r\n")
        .arg(host).arg(port).arg(user, password).toLatin1();
}

QByteArray remoteInfo(const QString &version, const QList<Entry> &entries, const QString &serverDir)
{
    QString t = QStringLiteral("[MAIN]\r\n");
    for (int i = 1; i <= 6; ++i)
        t += QStringLiteral("Item%1= x\r\n").arg(i);
    t += QStringLiteral("Version= %1\r\n[ENDMAIN]\r\n").arg(version);
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        // Section numbers start at 1, so entries[0] becomes FILE1 and closes with ENDFILE1.
        t += QStringLiteral("[FILE%1]\r\n").arg(i + 1);
        t += QStringLiteral("Remote= %1\r\nLocal= %2\r\nDrop= %3\r\nSubdir= %4\r\nBackup= %5\r\nR6= 0\r\n")
                 .arg(e.remote, e.local).arg(e.dropsuffix).arg(e.subdir).arg(e.backup);
        t += QStringLiteral("Start= %1\r\nSubdirflag= %2\r\nRetry= %3\r\nMaxretry= %4\r\nR11= 0\r\n")
                 .arg(e.start).arg(e.subdirflag).arg(e.retry).arg(e.maxretry);
        if (e.checksum) {
            QByteArray plain = e.plain;
            const QString onServer = serverDir + QLatin1Char('/') + e.remote;
            bool read = false;
            // Null and empty differ here: a default QByteArray falls back to the server's file,
            // while QByteArray("") counts as given content and yields Size= 0. A missing or
            // unreadable file also leaves plain empty.
            if (plain.isNull() && !e.remote.isEmpty() && QFileInfo(onServer).isFile()) {
                const QByteArray decoded = RunningSum::readDecoded(onServer, &read);
                if (read) plain = decoded;
            }
            t += QStringLiteral("Sha256= %1\r\nSize= %2\r\n")
                     .arg(QString::fromLatin1(QCryptographicHash::hash(plain, QCryptographicHash::Sha256).toHex()))
                     .arg(plain.size());
        }
        t += QStringLiteral("[ENDFILE%1]\r\n").arg(i + 1);
    }
    return t.toLatin1();
}

FtpServer::FtpServer(const QString &root, const QStringList &logins) : m_root(root)
{
    QDir().mkpath(root);
    QStringList args{QStringLiteral(HXQ_FTPSERVER_PY), root};
    args += logins;
    m_proc.setProcessChannelMode(QProcess::SeparateChannels);
    m_proc.start(QStringLiteral("/usr/bin/python3"), args);
    QElapsedTimer t;
    t.start();
    QByteArray out;
    // Output may arrive in pieces, so it is gathered until a newline or about 10 s. "PORT 2121\n"
    // gives 2121; any other first text leaves the port 0 and leads to the throw.
    while (t.elapsed() < 10000 && !out.contains('\n')) {
        m_proc.waitForReadyRead(100);
        out += m_proc.readAllStandardOutput();
    }
    if (out.startsWith("PORT "))
        m_port = out.mid(5).trimmed().toInt();
    if (!m_port)
        throw std::runtime_error("ftp server did not start: " + m_proc.readAllStandardError().toStdString());
}

FtpServer::~FtpServer()
{
    m_proc.kill();
    m_proc.waitForFinished(3000);
}

void FtpServer::stallOnce(const QString &name)
{
    // With root <tmp>/server the marker is <tmp>/stall/<name>, outside the served folder, so
    // clients don't see it.
    writeBytes(QFileInfo(m_root).absolutePath() + QStringLiteral("/stall/") + name, "x");
}

void FtpServer::misbehave(const QString &name, const QString &how)
{
    writeBytes(QFileInfo(m_root).absolutePath() + QStringLiteral("/misbehave/") + name, how.toLatin1());
}

void FtpServer::release(const QString &name)
{
    QFile::remove(QFileInfo(m_root).absolutePath() + QStringLiteral("/misbehave/") + name);
}

void FtpServer::holdLogin(bool on)
{
    const QString marker = QFileInfo(m_root).absolutePath() + QStringLiteral("/holdlogin");
    if (on)
        writeBytes(marker, "x");
    else
        QFile::remove(marker);
}

Tree::Tree()
{
    QDir().mkpath(serverDir());
    QDir().mkpath(progDir());
}

QByteArray content(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    quint32 x = quint32(seed) * 2654435761u + 12345u;
    for (int i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps, so equal seeds repeat the same bytes and a shorter content is
        // a prefix of a longer one. The top byte is taken because the low bits of such a generator
        // repeat quickly.
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 24);
    }
    return b;
}
}
