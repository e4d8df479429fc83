#pragma once
#include <QString>

// Passwords are kept only as Argon2id hashes (libsodium's encoded form, "$argon2id$..."); the
// clear text is never stored, logged or shown.
namespace PasswordHash {
QString hash(const QString &password);
// True when stored is an Argon2id hash of password. Anything else stored (an empty column, a
// clear or otherwise encoded text) never matches.
bool verify(const QString &stored, const QString &password);
bool isHash(const QString &stored);
// Verifies password against a hash of no account, for a login name that does not exist: the
// refusal then takes as long as a wrong password. prepareDummy starts making that hash in the
// background, so the first such attempt costs no more than the later ones.
void prepareDummy();
void spendVerifyWork(const QString &password);
// How many Argon2id verifications ran in this process (each costs the same work).
int verifications();
} // namespace PasswordHash
