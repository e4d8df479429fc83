#include "login/PasswordHash.h"
#include <sodium.h>
#include <future>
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
const QString &dummyHash()
{
    // A random text that no one types: the hash of no account.
    static const QString h = [] {
        ensureSodium();
        unsigned char random[16];
        randombytes_buf(random, sizeof random);
        return hash(QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(random), sizeof random).toHex()));
    }();
    return h;
}
} // namespace

int verifications()
{
    return s_verifications;
}

void prepareDummy()
{
    // Made on a worker thread, so the login window does not wait for it; an unknown name typed
    // before it is ready waits for the same hash (the static's initialisation), so the refusal
    // still costs what a wrong password does. The future's destructor waits at exit.
    static std::future<void> pending = std::async(std::launch::async, [] { (void)dummyHash(); });
}

void spendVerifyWork(const QString &password)
{
    (void)verify(dummyHash(), password);
}

} // namespace PasswordHash
