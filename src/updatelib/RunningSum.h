#pragma once
// Running-sum coding of the update files: each stored byte is the sum (mod 256)
// of the plain bytes up to and including it.
#include <QByteArray>
#include <QString>

namespace RunningSum {
void decodeInPlace(QByteArray &bytes);

// Reads a whole coded file and returns its decoded bytes; ok is false when it cannot be read.
QByteArray readDecoded(const QString &path, bool *ok = nullptr);

// Decodes a file in place chunk by chunk, flushes it to disk and returns the SHA-256 and
// the size of the decoded bytes it wrote. False when it cannot be read or written.
[[nodiscard]] bool decodeFileHashed(const QString &path, QByteArray *sha256, qint64 *size);
}
