#pragma once
// Salted password hashes for the plant database's users and roles. Only the salt and the hash
// are ever stored; a password is checked by hashing it again with the stored salt.

#include <QByteArray>
#include <QString>

struct PasswordHash {
    QString salt;  // hex, 16 random bytes
    QString hash;  // hex, PBKDF2-HMAC-SHA256 of the password (UTF-8) with that salt
};

// Iterations of PBKDF2 used for every stored hash.
inline constexpr int PasswordHashIterations = 20000;

// Hashes a password with a fresh random salt.
PasswordHash hashPassword(const QString &password);

// True when the password hashes to the stored hash with the stored salt. The comparison takes
// the same time wherever the first difference is; malformed stored values simply fail.
bool verifyPassword(const QString &password, const QString &salt, const QString &hash);

// PBKDF2 with HMAC-SHA256 (RFC 8018), the building block of the two functions above;
// QPasswordDigestor computes it.
QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length);
