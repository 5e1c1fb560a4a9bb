/*
 * Recovers plain bytes by subtracting from each stored byte the stored byte before it, either in
 * memory or directly in the file. decodeFileHashed works in chunks of 1 MiB, so its memory use
 * does not grow with the file, and it hashes the same plain bytes that it writes back.
 */
#include "RunningSum.h"
#include <QFile>
#include <openssl/evp.h>
#include <memory>
#include <unistd.h>

namespace RunningSum {

// Stored 10, 30, 5 become 10, 20, 231, as 5 - 30 wraps modulo 256. The first byte stays as it is.
void decodeInPlace(QByteArray &bytes)
{
    auto *b = reinterpret_cast<unsigned char *>(bytes.data());
    // Downwards, so each earlier stored byte is still intact when it is used.
    for (qsizetype i = bytes.size() - 1; i >= 1; --i)
        b[i] = static_cast<unsigned char>(b[i] - b[i - 1]);
}

QByteArray readDecoded(const QString &path, bool *ok)
{
    QFile f(path);
    if (ok)
        *ok = false;
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    if (f.error() != QFile::NoError)
        return {};
    if (ok)
        *ok = true;
    decodeInPlace(bytes);
    return bytes;
}

bool decodeFileHashed(const QString &path, QByteArray *sha256, qint64 *size)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> hash(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!hash || EVP_DigestInit_ex(hash.get(), EVP_sha256(), nullptr) != 1)
        return false;
    QByteArray chunk;
    // Lives outside the loop because the first byte of a chunk needs the last stored byte of the
    // chunk before.
    unsigned char prev = 0;   // the stored byte before; 0 before the first
    qint64 pos = 0;
    for (;;) {
        chunk = f.read(1 << 20);
        if (f.error() != QFile::NoError)
            return false;
        if (chunk.isEmpty())
            break;
        auto *b = reinterpret_cast<unsigned char *>(chunk.data());
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            const unsigned char stored = b[i];
            b[i] = static_cast<unsigned char>(stored - prev);
            prev = stored;
        }
        if (EVP_DigestUpdate(hash.get(), chunk.constData(), size_t(chunk.size())) != 1)
            return false;
        // Reading moved the position past the chunk, so it goes back first; the write then ends
        // where the next read starts. A failure after this point leaves the front of the file
        // already decoded.
        if (!f.seek(pos) || f.write(chunk) != chunk.size())
            return false;
        pos += chunk.size();
    }
    if (!f.flush() || ::fsync(f.handle()) != 0)
        return false;
    QByteArray digest(EVP_MAX_MD_SIZE, Qt::Uninitialized);
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(hash.get(), reinterpret_cast<unsigned char *>(digest.data()), &length) != 1)
        return false;
    digest.truncate(int(length));
    *sha256 = digest;
    *size = pos;
    return true;
}

}
