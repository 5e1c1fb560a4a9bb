#include "RunningSum.h"
#include <QFile>

namespace RunningSum {

QByteArray encode(const QByteArray &plain)
{
    QByteArray out(plain.size(), Qt::Uninitialized);
    unsigned char sum = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(plain.constData());
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        sum = static_cast<unsigned char>(sum + p[i]);
        o[i] = sum;
    }
    return out;
}

void decodeInPlace(QByteArray &bytes)
{
    auto *b = reinterpret_cast<unsigned char *>(bytes.data());
    // Downwards, so each earlier stored byte is still intact when it is used.
    for (qsizetype i = bytes.size() - 1; i >= 1; --i)
        b[i] = static_cast<unsigned char>(b[i] - b[i - 1]);
}

QByteArray decode(QByteArray stored)
{
    decodeInPlace(stored);
    return stored;
}

bool decodeFile(int mode, const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = f.readAll();
    f.close();
    decodeInPlace(bytes);
    if (mode != 1)
        return true;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok && f.error() == QFile::NoError;
}

QByteArray readDecoded(const QString &path, bool *ok)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    if (!opened)
        return {};
    QByteArray bytes = f.readAll();
    decodeInPlace(bytes);
    return bytes;
}

}
