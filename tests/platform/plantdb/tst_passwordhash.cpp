#include "platform/plantdb/PasswordHash.h"

#include <QtTest>

class TestPasswordHash : public QObject {
    Q_OBJECT
private slots:
    // Published PBKDF2-HMAC-SHA256 vectors: several iterations, more than one output block and
    // a last block cut short.
    void pbkdf2Vectors_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("c=1") << QByteArray("password") << QByteArray("salt") << 1
                             << QByteArray("120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
        QTest::newRow("c=2") << QByteArray("password") << QByteArray("salt") << 2
                             << QByteArray("ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43");
        QTest::newRow("c=4096") << QByteArray("password") << QByteArray("salt") << 4096
                                << QByteArray("c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a");
        QTest::newRow("two blocks") << QByteArray("passwd") << QByteArray("salt") << 1
                                    << QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                                  "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        QTest::newRow("partial block") << QByteArray("passwordPASSWORDpassword")
                                       << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                       << QByteArray(
                                              "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9");
    }
    void pbkdf2Vectors()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, expected);
        const QByteArray key = pbkdf2Sha256(password, salt, iterations, int(expected.size() / 2));
        QCOMPARE(key.toHex(), expected);
    }

    void verifiesOnlyTheRightPassword()
    {
        const PasswordHash h = hashPassword(QStringLiteral("r101demo"));
        QCOMPARE(h.salt.size(), 32);
        QCOMPARE(h.hash.size(), 64);
        QVERIFY(verifyPassword(QStringLiteral("r101demo"), h.salt, h.hash));
        QVERIFY(!verifyPassword(QStringLiteral("R101DEMO"), h.salt, h.hash));
        QVERIFY(!verifyPassword(QStringLiteral("r101demo "), h.salt, h.hash));
        QVERIFY(!verifyPassword(QString(), h.salt, h.hash));

        const PasswordHash accents = hashPassword(QStringLiteral("inspeção"));
        QVERIFY(verifyPassword(QStringLiteral("inspeção"), accents.salt, accents.hash));
        QVERIFY(!verifyPassword(QStringLiteral("inspecao"), accents.salt, accents.hash));
    }

    // Salts and hashes written into databases before the key derivation moved to Qt's
    // implementation: those databases must still log in.
    void hashesStoredEarlierStillVerify_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("hash");
        QTest::newRow("demo password") << QStringLiteral("r101demo") << QStringLiteral("8f9a8d81ccde2e2ea112c97de71f3db4")
                                       << QStringLiteral("c8eadd3e59f0407c580a9105ba1313d28bb3985267b39992287190d7294921e6");
        QTest::newRow("accented password") << QStringLiteral("inspeção") << QStringLiteral("5a49241c1bc05ca45baf876b93fcfc0a")
                                           << QStringLiteral("eb27141881f5a28ead840614074e6546f55f9d08c196ac8f74afd05846500b96");
    }
    void hashesStoredEarlierStillVerify()
    {
        QFETCH(QString, password);
        QFETCH(QString, salt);
        QFETCH(QString, hash);
        QVERIFY(verifyPassword(password, salt, hash));
        QVERIFY(verifyPassword(password, salt.toUpper(), hash.toUpper()));
        QVERIFY(!verifyPassword(password + QLatin1Char('x'), salt, hash));
    }

    void saltsDiffer()
    {
        const PasswordHash a = hashPassword(QStringLiteral("teste"));
        const PasswordHash b = hashPassword(QStringLiteral("teste"));
        QVERIFY(a.salt != b.salt);
        QVERIFY(a.hash != b.hash);
        // Each hash belongs to its own salt.
        QVERIFY(!verifyPassword(QStringLiteral("teste"), a.salt, b.hash));
    }

    void damagedStoredValuesFail_data()
    {
        QTest::addColumn<QString>("salt");
        QTest::addColumn<QString>("hash");
        const PasswordHash h = hashPassword(QStringLiteral("teste"));
        QString flipped = h.hash;
        flipped[63] = flipped[63] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        QTest::newRow("last hash digit changed") << h.salt << flipped;
        QTest::newRow("hash cut short") << h.salt << h.hash.left(62);
        QTest::newRow("hash empty") << h.salt << QString();
        QTest::newRow("salt empty") << QString() << h.hash;
        QTest::newRow("salt changed") << QString(h.salt).replace(0, 2, QStringLiteral("zz")) << h.hash;
        QTest::newRow("hash with a longer tail") << h.salt << h.hash + QStringLiteral("00");
    }
    void damagedStoredValuesFail()
    {
        QFETCH(QString, salt);
        QFETCH(QString, hash);
        QVERIFY(!verifyPassword(QStringLiteral("teste"), salt, hash));
    }
};

QTEST_APPLESS_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
