// A report run's consistent read on Oracle, against a model of the server's rules: a read-only
// transaction where the server takes SET TRANSACTION READ ONLY after the driver began its
// transaction (QODBC), a serializable one where it refuses it (QOCI's OCITransStart already set
// the transaction read-write: ORA-01453), and nothing left open when no form is accepted.

#include "platform/core/Errors.h"
#include "platform/data/OracleConsistentRead.h"

#include <QtTest>

namespace {

// What the server holds for the session, and every call it was sent.
class ServerModel : public OracleConsistentRead::Session {
public:
    bool transactionSetByDriver = false;  // QOCI: OCITransStart gives the transaction its mode
    bool refusesSerializable = false;
    bool refusesTransactions = false;

    bool inTransaction = false;
    bool readOnly = false;
    bool serializable = false;
    QStringList calls;

    // Whether what the run reads now is one state of the database.
    bool consistent() const { return inTransaction && (readOnly || serializable); }

    bool beginTransaction(QString *error) override
    {
        calls << QStringLiteral("transaction");
        if (refusesTransactions) {
            *error = QStringLiteral("ORA-03114: not connected to ORACLE");
            return false;
        }
        inTransaction = true;
        m_modeSet = transactionSetByDriver;
        return true;
    }
    bool commit() override { return finish(QStringLiteral("commit")); }
    bool rollback() override { return finish(QStringLiteral("rollback")); }
    bool exec(const QString &statement, QString *error) override
    {
        calls << statement;
        const auto refuse = [&](const char *reason) {
            if (error)
                *error = QString::fromLatin1(reason);
            return false;
        };
        if (statement == OracleConsistentRead::SetReadOnly) {
            if (m_modeSet)
                return refuse("ORA-01453: SET TRANSACTION must be first statement of transaction");
            readOnly = m_modeSet = true;
            return true;
        }
        if (statement == OracleConsistentRead::SetSerializable) {
            if (refusesSerializable)
                return refuse("ORA-01031: insufficient privileges");
            serializable = true;
            return true;
        }
        if (statement == OracleConsistentRead::SetReadCommitted) {
            serializable = false;
            return true;
        }
        return refuse("ORA-00900: invalid SQL statement");
    }

private:
    bool finish(const QString &call)
    {
        calls << call;
        inTransaction = readOnly = m_modeSet = false;
        return true;
    }
    bool m_modeSet = false;
};

using Form = OracleConsistentRead::Form;

}  // namespace

Q_DECLARE_METATYPE(OracleConsistentRead::Form)

class TestOracleConsistentRead : public QObject {
    Q_OBJECT
private slots:
    void aRunReadsOneState_data()
    {
        QTest::addColumn<bool>("transactionSetByDriver");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QStringList>("firstBegin");
        QTest::addColumn<QStringList>("laterBegin");
        QTest::addColumn<QStringList>("end");
        QTest::addColumn<QString>("described");
        const QString readOnly = OracleConsistentRead::SetReadOnly;
        const QString serializable = OracleConsistentRead::SetSerializable;
        const QString readCommitted = OracleConsistentRead::SetReadCommitted;
        QTest::newRow("read-only transaction taken")
            << false << Form::ReadOnlyTransaction << QStringList{"transaction", readOnly} << QStringList{"transaction", readOnly}
            << QStringList{"commit"} << "transação somente leitura (SET TRANSACTION READ ONLY)";
        QTest::newRow("refused after the driver's transaction began")
            << true << Form::SerializableTransaction
            << QStringList{"transaction", readOnly, "rollback", serializable, "transaction"}
            << QStringList{serializable, "transaction"} << QStringList{"commit", readCommitted} << "ORA-01453";
    }
    void aRunReadsOneState()
    {
        QFETCH(bool, transactionSetByDriver);
        QFETCH(Form, form);
        QFETCH(QStringList, firstBegin);
        QFETCH(QStringList, laterBegin);
        QFETCH(QStringList, end);
        QFETCH(QString, described);
        ServerModel server;
        server.transactionSetByDriver = transactionSetByDriver;
        OracleConsistentRead read;
        QCOMPARE(read.form(), Form::None);

        for (const QStringList &expectedBegin : {firstBegin, laterBegin}) {
            server.calls.clear();
            const int tripsIn = read.begin(server);
            QCOMPARE(server.calls, expectedBegin);
            QVERIFY(server.consistent());
            QCOMPARE(read.form(), form);
            QVERIFY2(read.description().contains(described), qPrintable(read.description()));
            // Every call but the driver's begin is a round trip.
            QCOMPARE(tripsIn, int(expectedBegin.size() - expectedBegin.count("transaction")));

            server.calls.clear();
            QCOMPARE(read.end(server), int(end.size()));
            QCOMPARE(server.calls, end);
            QVERIFY(!server.inTransaction);
            QVERIFY(!server.serializable);  // the session as the set-up left it
            QCOMPARE(read.end(server), 0);  // ended once
        }
    }

    // Neither form accepted, or no transaction at all: the run fails with the server's reasons
    // and leaves the session as it found it.
    void noFormAccepted_data()
    {
        QTest::addColumn<bool>("refusesTransactions");
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("both forms refused") << false << QStringList{"ORA-01453", "ORA-01031"};
        QTest::newRow("no transaction") << true << QStringList{"ORA-03114"};
    }
    void noFormAccepted()
    {
        QFETCH(bool, refusesTransactions);
        QFETCH(QStringList, reasons);
        ServerModel server;
        server.transactionSetByDriver = true;
        server.refusesSerializable = true;
        server.refusesTransactions = refusesTransactions;
        OracleConsistentRead read;
        try {
            read.begin(server);
            QFAIL("a read began without any form accepted");
        } catch (const DatabaseError &e) {
            QVERIFY2(e.message().startsWith("O banco de dados recusou"), qPrintable(e.message()));
            for (const QString &reason : reasons)
                QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        QVERIFY(!server.inTransaction);
        QVERIFY(!server.serializable);
        QCOMPARE(read.end(server), 0);
    }
};

QTEST_APPLESS_MAIN(TestOracleConsistentRead)
#include "tst_oracleconsistentread.moc"
