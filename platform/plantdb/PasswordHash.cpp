#include "platform/plantdb/PasswordHash.h"

#include <QMessageAuthenticationCode>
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

} // namespace

QByteArray pbkdf2Sha256(const QByteArray &password, const QByteArray &salt, int iterations,
                        int length)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray out;
    out.reserve(length);
    for (quint32 block = 1; out.size() < length; ++block) {
        QByteArray counter(4, '\0');
        counter[0] = char(block >> 24);
        counter[1] = char(block >> 16);
        counter[2] = char(block >> 8);
        counter[3] = char(block);
        mac.reset();
        mac.addData(salt);
        mac.addData(counter);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype j = 0; j < t.size(); ++j)
                t[j] = char(t[j] ^ u[j]);
        }
        out.append(t);
    }
    out.truncate(length);
    return out;
}

PasswordHash hashPassword(const QString &password)
{
    quint32 words[SaltBytes / 4];
    QRandomGenerator::system()->generate(std::begin(words), std::end(words));
    const QByteArray salt(reinterpret_cast<const char *>(words), SaltBytes);
    return {QString::fromLatin1(salt.toHex()),
            QString::fromLatin1(hashWithSalt(password, salt).toHex())};
}

bool verifyPassword(const QString &password, const QString &salt, const QString &hash)
{
    const QByteArray saltBytes = QByteArray::fromHex(salt.toLatin1());
    const QByteArray expected = QByteArray::fromHex(hash.toLatin1());
    if (saltBytes.isEmpty() || expected.size() != HashBytes)
        return false;
    return constantTimeEqual(hashWithSalt(password, saltBytes), expected);
}
