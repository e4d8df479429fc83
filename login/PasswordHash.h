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
// refusal then takes as long as a wrong password. That hash is made at the first unknown name, at
// no cost (random salt and digest under hash()'s parameters), so start-up does no hashing.
void spendVerifyWork(const QString &password);
const QString &dummyHash();
// True when stored is not an Argon2id hash with the parameters hash() uses now.
bool needsRehash(const QString &stored);
// How many Argon2id verifications ran in this process (each costs the same work).
int verifications();
} // namespace PasswordHash
