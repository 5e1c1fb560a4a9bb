#pragma once
// Ed25519 check of detached signatures over the decoded content of downloaded files.
#include <QByteArray>
#include <QString>

class Signature {
public:
    static constexpr int Size = 64;   // bytes of an Ed25519 signature

    // The maker's public key built into the library.
    Signature();
    ~Signature();
    Signature(const Signature &) = delete;
    Signature &operator=(const Signature &) = delete;

    // Another public key from a PEM file (SubjectPublicKeyInfo) or a raw 32-byte file.
    bool loadKeyFile(const QString &path, QString *error = nullptr);
    bool setRawKey(const QByteArray &raw32);
    void clearKey();

    // True only for a 64-byte signature that matches data under the key.
    bool verify(const QByteArray &data, const QByteArray &signature) const;

    static QByteArray builtInKey();

private:
    void *m_key = nullptr;  // EVP_PKEY
};
