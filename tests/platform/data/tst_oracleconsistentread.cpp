// A report run's consistent read on Oracle, against a model of the server's rules: QOCI's
// OCITransStart gives the transaction its mode, so SET TRANSACTION right after it is refused
// (ORA-01453) unless a ROLLBACK statement first ends what the driver began; QODBC begins nothing
// on the server. The read takes a read-only transaction on both, a serializable one where the
// server refuses read-only, and leaves nothing open when no form is accepted.

#include "platform/core/Errors.h"
#include "platform/data/OracleConsistentRead.h"
#include "platform/data/OracleDialect.h"

#include <QSqlError>

#include <QtTest>

namespace {

// What the server holds for the session, and every call it was sent.
class ServerModel : public OracleConsistentRead::Session {
public:
    bool transactionSetByDriver = false;  // QOCI: OCITransStart gives the transaction its mode
    bool refusesRollbackStatement = false;
    bool refusesReadOnly = false;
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
        if (statement == OracleConsistentRead::EndDriversStart) {
            if (refusesRollbackStatement)
                return refuse("ORA-02089: COMMIT is not allowed in a subordinate session");
            // The server's transaction ends; the driver's, on the client, goes on.
            m_modeSet = readOnly = serializable = false;
            return true;
        }
        const bool isReadOnly = statement == OracleConsistentRead::SetReadOnly;
        if (isReadOnly || statement == OracleConsistentRead::SetSerializable) {
            if (m_modeSet)
                return refuse("ORA-01453: SET TRANSACTION must be first statement of transaction");
            if (isReadOnly ? refusesReadOnly : refusesSerializable)
                return refuse("ORA-01031: insufficient privileges");
            (isReadOnly ? readOnly : serializable) = m_modeSet = true;
            return true;
        }
        return refuse("ORA-00900: invalid SQL statement");
    }

private:
    bool finish(const QString &call)
    {
        calls << call;
        inTransaction = readOnly = serializable = m_modeSet = false;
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
        QTest::addColumn<bool>("refusesReadOnly");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QStringList>("firstBegin");
        QTest::addColumn<QStringList>("laterBegin");
        QTest::addColumn<QString>("described");
        const QString rollback = OracleConsistentRead::EndDriversStart;
        const QString readOnly = OracleConsistentRead::SetReadOnly;
        const QString serializable = OracleConsistentRead::SetSerializable;
        const QStringList readOnlyForm{"transaction", rollback, readOnly};
        QTest::newRow("QODBC: the driver begins nothing on the server")
            << false << false << Form::ReadOnlyTransaction << readOnlyForm << readOnlyForm << "transação somente leitura";
        QTest::newRow("QOCI: the driver's start set the transaction's mode")
            << true << false << Form::ReadOnlyTransaction << readOnlyForm << readOnlyForm << "transação somente leitura";
        QTest::newRow("read-only refused, serializable taken")
            << true << true << Form::SerializableTransaction
            << QStringList{"transaction", rollback, readOnly, "rollback", "transaction", rollback, serializable}
            << QStringList{"transaction", rollback, serializable} << "ORA-01031";
    }
    void aRunReadsOneState()
    {
        QFETCH(bool, transactionSetByDriver);
        QFETCH(bool, refusesReadOnly);
        QFETCH(Form, form);
        QFETCH(QStringList, firstBegin);
        QFETCH(QStringList, laterBegin);
        QFETCH(QString, described);
        const QStringList end{"commit"};
        ServerModel server;
        server.transactionSetByDriver = transactionSetByDriver;
        server.refusesReadOnly = refusesReadOnly;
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
        QTest::addColumn<bool>("refusesRollbackStatement");
        QTest::addColumn<QStringList>("reasons");
        QTest::newRow("both forms refused") << false << false << QStringList{"ORA-01031"};
        QTest::newRow("the driver's start cannot be ended") << false << true << QStringList{"ORA-01453"};
        QTest::newRow("no transaction") << true << false << QStringList{"ORA-03114"};
    }
    void noFormAccepted()
    {
        QFETCH(bool, refusesTransactions);
        QFETCH(bool, refusesRollbackStatement);
        QFETCH(QStringList, reasons);
        ServerModel server;
        server.transactionSetByDriver = true;
        server.refusesReadOnly = true;
        server.refusesSerializable = true;
        server.refusesRollbackStatement = refusesRollbackStatement;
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

    // The errors by which the server says it ended the session, as QOCI (the ORA number as the
    // native code) and the Oracle ODBC driver (the same in its text, SQLSTATE 08S01 for a lost
    // link) report them; anything else is an ordinary refusal, never retried.
    void sessionEndingErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("native");
        QTest::addColumn<bool>("lost");
        QTest::newRow("end of file on the channel") << "ORA-03113: end-of-file on communication channel"
                                                    << "3113" << true;
        QTest::newRow("idle time, through ODBC")
            << "[Oracle][ODBC][Ora]ORA-02396: exceeded maximum idle time, please connect again"
            << "2396" << true;
        QTest::newRow("session killed") << "ORA-00028: your session has been killed"
                                        << "28" << true;
        QTest::newRow("not logged on, code only") << ""
                                                  << "1012" << true;
        QTest::newRow("lost contact") << "ORA-03135: connection lost contact"
                                      << "" << true;
        QTest::newRow("package state discarded")
            << "ORA-04068: existing state of packages has been discarded ORA-04061: existing state of package body"
            << "4068" << true;
        QTest::newRow("ODBC link failure") << "[unixODBC]Communication link failure 08S01"
                                           << "" << true;
        QTest::newRow("a missing table") << "ORA-00942: table or view does not exist"
                                         << "942" << false;
        QTest::newRow("an invalid number") << "ORA-01722: invalid number"
                                           << "1722" << false;
        QTest::newRow("a code in a longer number") << "ORA-000280: not a code"
                                                   << "" << false;
    }
    void sessionEndingErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, native);
        QFETCH(bool, lost);
        const OracleDialect oci(OracleDialect::Driver::Oci);
        QCOMPARE(oci.isSessionLost(QSqlError(QString(), text, QSqlError::StatementError, native)), lost);
    }
};

QTEST_APPLESS_MAIN(TestOracleConsistentRead)
#include "tst_oracleconsistentread.moc"
