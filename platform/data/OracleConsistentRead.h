#pragma once
// How a report run reads one consistent view of an Oracle server through Qt's drivers.
//
// Qt's QOCI commits after every statement unless the driver's own transaction is open (it
// executes with OCI_COMMIT_ON_SUCCESS outside one), which would end a read-only transaction as
// soon as it began; QODBC runs in autocommit the same way. So the driver's transaction always
// comes first. QOCI begins it with OCITransStart(..., OCI_TRANS_READWRITE), and OCI's flags are
// the transaction's read-only or read-write setting in place of SET TRANSACTION: the server may
// then refuse SET TRANSACTION READ ONLY as not being the first statement of the transaction
// (ORA-01453). The forms, in order:
//
//   1. the driver's transaction, then SET TRANSACTION READ ONLY: a read-only transaction;
//   2. if that is refused: ALTER SESSION SET ISOLATION_LEVEL = SERIALIZABLE, then the driver's
//      transaction: a serializable transaction, which sees the database as it was when it began,
//      as a read-only one does (the run writes nothing). The session's isolation level is set
//      back to READ COMMITTED when the run ends.
//
// The form the server accepted is kept for the session: later runs go straight to it.

#include <QString>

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

    static const QString SetReadOnly;
    static const QString SetSerializable;
    static const QString SetReadCommitted;

    // Begins the run's read; returns the round trips to the server it made. Throws DatabaseError
    // when no form was accepted, with the server's reasons, and leaves no transaction open.
    int begin(Session &session);
    // Ends it (nothing was written: a commit, or a rollback when the commit fails); returns the
    // round trips it made. Never throws.
    int end(Session &session) noexcept;

    // The form of the current or last read, None before the first.
    Form form() const { return m_chosen; }
    // That form in the preflight's words.
    QString description() const;

private:
    Form m_chosen = Form::None;
    Form m_active = Form::None;
    QString m_readOnlyRefusal;
};
