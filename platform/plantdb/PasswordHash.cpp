#include "platform/plantdb/PasswordHash.h"

#include <QPasswordDigestor>
#include <QRandomGenerator>

#include <iterator>

namespace {

constexpr int SaltBytes = 16;
constexpr int HashBytes = 32;

bool constantTimeEqual(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray hashWithSalt(const QString &password, const QByteArray &salt)
{
    return pbkdf2Sha256(password.toUtf8(), salt, PasswordHashIterations, HashBytes);
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password, salt, iterations, quint64(length));
}

PasswordHash hashPassword(const QString &password)
{
    quint32 words[SaltBytes / 4];
    QRandomGenerator::system()->generate(std::begin(words), std::end(words));
    const QByteArray salt(reinterpret_cast<const char *>(words), SaltBytes);
    return {QString::fromLatin1(salt.toHex()), QString::fromLatin1(hashWithSalt(password, salt).toHex())};
}

bool verifyPassword(const QString &password, const QString &salt, const QString &hash)
{
    const QByteArray saltBytes = QByteArray::fromHex(salt.toLatin1());
    const QByteArray expected = QByteArray::fromHex(hash.toLatin1());
    if (saltBytes.isEmpty() || expected.size() != HashBytes)
        return false;
    return constantTimeEqual(hashWithSalt(password, saltBytes), expected);
}
