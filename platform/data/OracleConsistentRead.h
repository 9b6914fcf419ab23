#pragma once
// How a report run reads one consistent view of an Oracle server through Qt's drivers.
//
// Qt's QOCI commits after every statement unless the driver's own transaction is open (it
// executes with OCI_COMMIT_ON_SUCCESS outside one), which would end a read-only transaction as
// soon as it began; QODBC runs in autocommit the same way. So the driver's transaction always
// comes first. QOCI begins it with OCITransStart(..., OCI_TRANS_READWRITE), and OCI's flags set the
// transaction's mode themselves, so SET TRANSACTION right after it may be refused as not being
// the first statement of the transaction (ORA-01453). The read therefore does not rely on what
// the driver began: inside the driver's transaction it ends it on the server with a ROLLBACK
// statement (nothing was done in it) and sends SET TRANSACTION as the true first statement of the
// next one, which lasts until the driver's commit. The forms, in order:
//
//   1. ROLLBACK, SET TRANSACTION READ ONLY: a read-only transaction, which sees only what was
//      committed before it began;
//   2. if that is refused: ROLLBACK, SET TRANSACTION ISOLATION LEVEL SERIALIZABLE: a
//      serializable transaction, which sees the database as it was when it began, as a read-only
//      one does (the run writes nothing).
//
// The form the server accepted is kept for the session: later runs go straight to it. Once the
// server took SET TRANSACTION, the transaction is of that kind (Oracle refuses it otherwise);
// what remains to prove is that every statement of the run ran in it, which the preflight does
// with the transaction's identifier (TransactionId) at the first and at the last statement.

#include <QString>
#include <QStringList>

class OracleConsistentRead {
public:
    // What the forms need of the connection.
    class Session {
    public:
        virtual ~Session() = default;
        // The driver's transaction; false with the driver's reason when it refused.
        virtual bool beginTransaction(QString *error) = 0;
        virtual bool commit() = 0;
        virtual bool rollback() = 0;
        // A statement sent as it stands; false with the server's reason when it refused.
        virtual bool exec(const QString &statement, QString *error) = 0;
    };

    enum class Form { None, ReadOnlyTransaction, SerializableTransaction };

    static const QString EndDriversStart;  // ROLLBACK
    static const QString SetReadOnly;
    static const QString SetSerializable;
    // The current transaction's identifier, null without one (EXECUTE on DBMS_TRANSACTION is
    // PUBLIC's by default).
    static const QString TransactionId;
    // Whether this session's transaction is serializable, where the session may read
    // V$TRANSACTION (a read-only transaction has no row there).
    static const QString SerializableFlag;
    // Every statement above, for the grammar check.
    static QStringList statements();

    // Begins the run's read; returns the round trips to the server it made. Throws DatabaseError
    // when no form was accepted, with the server's reasons, and leaves no transaction open.
    int begin(Session &session);
    // Ends it (nothing was written: a commit, or a rollback when the commit fails); returns the
    // round trips it made. Never throws.
    int end(Session &session) noexcept;

    // The form of the current or last read, None before the first.
    Form form() const { return m_chosen; }
    bool active() const { return m_active != Form::None; }
    // That form in the preflight's words.
    QString description() const;

private:
    // One form: the driver's transaction, ROLLBACK, `set`. True when the server took `set`;
    // otherwise the transaction is ended and *refusal holds the server's reason.
    bool tryForm(Session &session, const QString &set, QString *refusal, int *trips);

    Form m_chosen = Form::None;
    Form m_active = Form::None;
    QString m_readOnlyRefusal;
};
