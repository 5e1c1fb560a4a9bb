/*
 * Owns one Ed25519 public key and checks detached signatures against it through OpenSSL. An object
 * starts with the built-in key; a replacement is parsed first and the old key freed only then, so
 * a failed load leaves the earlier key in use. After clearKey there is no key, and verify refuses
 * everything.
 */
#include "Signature.h"
#include <QFile>
#include <openssl/evp.h>
#include <openssl/pem.h>

namespace {
const unsigned char kBuiltInKey[32] = {
    0x31, 0x5c, 0x78, 0xdd, 0x08, 0xcd, 0xb7, 0xd4, 0x05, 0x3a, 0x5e, 0x4d,
    0x32, 0x6e, 0xe1, 0xe3, 0x00, 0xcc, 0xea, 0x8e, 0x60, 0x70, 0xc9, 0x6f,
    0xb0, 0xa8, 0x04, 0x5c, 0x67, 0x39, 0x12, 0xa2};
}

QByteArray Signature::builtInKey()
{
    return QByteArray(reinterpret_cast<const char *>(kBuiltInKey), sizeof kBuiltInKey);
}

Signature::Signature()
{
    setRawKey(builtInKey());
}

Signature::~Signature()
{
    EVP_PKEY_free(static_cast<EVP_PKEY *>(m_key));
}

void Signature::clearKey()
{
    EVP_PKEY_free(static_cast<EVP_PKEY *>(m_key));
    // Without the reset, the destructor or the next setRawKey would free the same key twice.
    m_key = nullptr;
}

bool Signature::setRawKey(const QByteArray &raw32)
{
    if (raw32.size() != 32)
        return false;
    EVP_PKEY *k = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                              reinterpret_cast<const unsigned char *>(raw32.constData()), 32);
    if (!k)
        return false;
    EVP_PKEY_free(static_cast<EVP_PKEY *>(m_key));
    m_key = k;
    return true;
}

bool Signature::loadKeyFile(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot open key file ") + path;
        return false;
    }
    const QByteArray bytes = f.readAll();
    // The length alone decides the format: exactly 32 bytes are a raw key, anything else is read
    // as PEM.
    if (bytes.size() == 32)
        return setRawKey(bytes);
    BIO *bio = BIO_new_mem_buf(bytes.constData(), int(bytes.size()));
    EVP_PKEY *k = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // PEM may hold another key type, so the type is checked too. EVP_PKEY_free accepts null, which
    // lets both failures share this branch.
    if (!k || EVP_PKEY_get_id(k) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(k);
        if (error)
            *error = QStringLiteral("no Ed25519 public key in ") + path;
        return false;
    }
    EVP_PKEY_free(static_cast<EVP_PKEY *>(m_key));
    m_key = k;
    return true;
}

bool Signature::verify(const QByteArray &data, const QByteArray &signature) const
{
    if (!m_key || signature.size() != 64)
        return false;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // The digest argument is null because Ed25519 does its own hashing. OpenSSL can also return
    // negative values, so only 1 counts as a match.
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, static_cast<EVP_PKEY *>(m_key)) == 1
        && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char *>(signature.constData()), 64,
                            reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    return ok;
}
