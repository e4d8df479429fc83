#include "login/PasswordHash.h"
#include <sodium.h>
#include <stdexcept>

// Test programs define this and answer true: their passwords protect nothing, and the suite
// makes and checks thousands of them, each costing 64 MB of Argon2 work at the real setting.
// A program never defines it, so its hashes always take the full cost.
extern "C" __attribute__((weak)) bool tavrel_light_password_hashes();

namespace PasswordHash {

namespace {
int s_verifications = 0;

bool lightHashes()
{
    return tavrel_light_password_hashes != nullptr && tavrel_light_password_hashes();
}

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString hash(const QString &password)
{
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const bool light = lightHashes();
    if (crypto_pwhash_str_alg(out, pw.constData(), size_t(pw.size()),
                              light ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              light ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool verify(const QString &stored, const QString &password)
{
    if (!isHash(stored))
        return false;
    ensureSodium();
    ++s_verifications;
    const QByteArray s = stored.toLatin1();
    const QByteArray pw = password.toUtf8();
    return crypto_pwhash_str_verify(s.constData(), pw.constData(), size_t(pw.size())) == 0;
}

namespace {
// The hash of no account: an encoded Argon2id text with the very parameters hash() uses, a random
// salt and a random digest. Verifying a password against it runs the same Argon2id work as against
// a real hash (the digest is only compared at the end), yet making it costs no hashing at all, so
// nothing is computed at start-up.
QString makeDummyHash()
{
    ensureSodium();
    const bool light = lightHashes();
    const unsigned long long ops = light ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = light ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    unsigned char salt[crypto_pwhash_SALTBYTES];
    unsigned char digest[32];
    randombytes_buf(salt, sizeof salt);
    randombytes_buf(digest, sizeof digest);
    auto b64 = [](const unsigned char *p, size_t n) {
        QByteArray out(int(sodium_base64_encoded_len(n, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)), '\0');
        sodium_bin2base64(out.data(), size_t(out.size()), p, n, sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
        return QString::fromLatin1(out.constData()); // up to the terminating zero
    };
    return QStringLiteral("$argon2id$v=19$m=%1,t=%2,p=1$%3$%4")
        .arg(qulonglong(mem / 1024))
        .arg(ops)
        .arg(b64(salt, sizeof salt), b64(digest, sizeof digest));
}
} // namespace

const QString &dummyHash()
{
    static const QString h = makeDummyHash();
    return h;
}

int verifications()
{
    return s_verifications;
}

void spendVerifyWork(const QString &password)
{
    (void)verify(dummyHash(), password);
}

bool needsRehash(const QString &stored)
{
    ensureSodium();
    const bool light = lightHashes();
    const QByteArray s = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(s.constData(), light ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          light ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
           != 0;
}

} // namespace PasswordHash
