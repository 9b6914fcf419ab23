#include "platform/data/OracleConsistentRead.h"

#include "platform/core/Errors.h"

const QString OracleConsistentRead::EndDriversStart = QStringLiteral("ROLLBACK");
const QString OracleConsistentRead::SetReadOnly = QStringLiteral("SET TRANSACTION READ ONLY");
const QString OracleConsistentRead::SetSerializable = QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE");
const QString OracleConsistentRead::TransactionId =
    QStringLiteral("SELECT DBMS_TRANSACTION.LOCAL_TRANSACTION_ID TRANSACAO FROM DUAL");
const QString OracleConsistentRead::SerializableFlag =
    QStringLiteral("SELECT BITAND(T.FLAG, 268435456) SERIALIZAVEL FROM V$TRANSACTION T JOIN V$SESSION S ON S.TADDR = T.ADDR"
                   " WHERE S.SID = SYS_CONTEXT('USERENV', 'SID')");

QStringList OracleConsistentRead::statements()
{
    return {EndDriversStart, SetReadOnly, SetSerializable, TransactionId, SerializableFlag};
}

bool OracleConsistentRead::tryForm(Session &session, const QString &set, QString *refusal, int *trips)
{
    QString error;
    if (!session.beginTransaction(&error))
        throw DatabaseError(
            QStringLiteral("O banco de dados recusou iniciar a transação de leitura do relatório: %1").arg(error.simplified()));
    // Whatever the driver's start began on the server ends here; a server that refuses the
    // statement still gets SET TRANSACTION, which then says whether it came first.
    session.exec(EndDriversStart, nullptr);
    ++*trips;
    ++*trips;  // SET TRANSACTION goes to the server, accepted or not
    if (session.exec(set, &error))
        return true;
    *refusal = error.simplified();
    session.rollback();  // ends the driver's transaction, on the server too
    ++*trips;
    return false;
}

int OracleConsistentRead::begin(Session &session)
{
    int trips = 0;
    if (m_chosen != Form::SerializableTransaction) {
        if (tryForm(session, SetReadOnly, &m_readOnlyRefusal, &trips)) {
            m_chosen = m_active = Form::ReadOnlyTransaction;
            return trips;
        }
    }
    QString refusal;
    if (!tryForm(session, SetSerializable, &refusal, &trips))
        throw DatabaseError(QStringLiteral("O banco de dados recusou a leitura consistente do relatório: %1 (%2) e %3 (%4).")
                                .arg(SetReadOnly, m_readOnlyRefusal, SetSerializable, refusal));
    m_chosen = m_active = Form::SerializableTransaction;
    return trips;
}

int OracleConsistentRead::end(Session &session) noexcept
{
    if (m_active == Form::None)
        return 0;
    if (!session.commit())
        session.rollback();
    m_active = Form::None;
    return 1;
}

QString OracleConsistentRead::description() const
{
    switch (m_chosen) {
    case Form::ReadOnlyTransaction:
        return QStringLiteral("transação somente leitura (%1 logo após %2)").arg(SetReadOnly, EndDriversStart);
    case Form::SerializableTransaction:
        return QStringLiteral("transação serializável (%1), que lê um só estado do banco como a somente leitura; "
                              "o servidor recusou %2: %3")
            .arg(SetSerializable, SetReadOnly, m_readOnlyRefusal);
    case Form::None:
        break;
    }
    return QString();
}
