#include "platform/data/OracleConsistentRead.h"

#include "platform/core/Errors.h"

const QString OracleConsistentRead::SetReadOnly = QStringLiteral("SET TRANSACTION READ ONLY");
const QString OracleConsistentRead::SetSerializable = QStringLiteral("ALTER SESSION SET ISOLATION_LEVEL = SERIALIZABLE");
const QString OracleConsistentRead::SetReadCommitted = QStringLiteral("ALTER SESSION SET ISOLATION_LEVEL = READ COMMITTED");

int OracleConsistentRead::begin(Session &session)
{
    int trips = 0;
    QString error;
    if (m_chosen != Form::SerializableTransaction) {
        if (!session.beginTransaction(&error))
            throw DatabaseError(
                QStringLiteral("O banco de dados recusou iniciar a transação de leitura do relatório: %1").arg(error));
        ++trips;  // SET TRANSACTION goes to the server, accepted or not
        if (session.exec(SetReadOnly, &error)) {
            m_chosen = m_active = Form::ReadOnlyTransaction;
            return trips;
        }
        m_readOnlyRefusal = error.simplified();
        session.rollback();  // ends the driver's transaction, on the server too
        ++trips;
    }
    if (!session.exec(SetSerializable, &error)) {
        throw DatabaseError(QStringLiteral("O banco de dados recusou a leitura consistente do relatório: %1 (%2) e %3 (%4).")
                                .arg(SetReadOnly, m_readOnlyRefusal, SetSerializable, error.simplified()));
    }
    ++trips;
    if (!session.beginTransaction(&error)) {
        session.exec(SetReadCommitted, nullptr);
        throw DatabaseError(
            QStringLiteral("O banco de dados recusou iniciar a transação de leitura do relatório: %1").arg(error));
    }
    m_chosen = m_active = Form::SerializableTransaction;
    return trips;
}

int OracleConsistentRead::end(Session &session) noexcept
{
    if (m_active == Form::None)
        return 0;
    int trips = 1;
    if (!session.commit())
        session.rollback();
    if (m_active == Form::SerializableTransaction) {
        session.exec(SetReadCommitted, nullptr);
        ++trips;
    }
    m_active = Form::None;
    return trips;
}

QString OracleConsistentRead::description() const
{
    switch (m_chosen) {
    case Form::ReadOnlyTransaction:
        return QStringLiteral("transação somente leitura (%1)").arg(SetReadOnly);
    case Form::SerializableTransaction:
        return QStringLiteral("transação serializável (%1), que lê um só estado do banco como a somente leitura; "
                              "o servidor recusou %2: %3")
            .arg(SetSerializable, SetReadOnly, m_readOnlyRefusal);
    case Form::None:
        break;
    }
    return QString();
}
