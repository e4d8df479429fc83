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
} // namespace PasswordHash
