#include "session/ContractPreflight.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "session/PlantContract.h"
#include "session/Preflight.h"
#include "session/SessionPreflight.h"

#include <QHash>

namespace {

// The data types the dictionary gives an object's columns; empty with *why when it cannot be read.
QHash<QString, QString> columnTypes(Connection &connection, const PlantContract::Object &object, QString *why)
{
    QHash<QString, QString> types;
    try {
        Query q(&connection);
        q.setSql({PlantContract::columnTypesStatement()});
        q.paramByName(QStringLiteral("OWNER")).setAsString(object.owner());
        q.paramByName(QStringLiteral("TABLE_NAME")).setAsString(object.objectName());
        q.open();
        for (q.first(); !q.eof(); q.next())
            types.insert(q.value(0).toString().toUpper(), q.value(1).toString().trimmed().toUpper());
        if (types.isEmpty())
            *why = QStringLiteral("ALL_TAB_COLUMNS não lista as colunas de %1").arg(object.name);
    } catch (const std::exception &e) {
        *why = Preflight::reason(e);
    }
    return types;
}

}  // namespace

ContractPreflight::ContractPreflight(Preflight &report) : m_report(report) {}

void ContractPreflight::run(Connection &connection)
{
    objects(connection);
    indexes(connection);
}

namespace {

QString kindOf(const PlantContract::Object &object)
{
    return object.view ? QStringLiteral("a visão") : QStringLiteral("a tabela");
}

// True when the statement runs on the connection.
bool runs(Query &q, const QString &statement)
{
    try {
        q.setSql({statement});
        q.open();
        return true;
    } catch (const DatabaseError &) {
        return false;
    }
}

// The columns whose type the dictionary gives differently from the contract, as sentence parts.
QStringList wrongTypes(const PlantContract::Object &object, const QHash<QString, QString> &types)
{
    QStringList wrong;
    if (types.isEmpty())
        return wrong;
    for (const PlantContract::Column &column : object.columns) {
        const QStringList accepted = PlantContract::acceptedTypes(column.type);
        const QString found = types.value(column.name);
        if (!accepted.contains(found))
            wrong << QStringLiteral("%1 é %2 (o módulo espera %3)")
                         .arg(column.name, found.isEmpty() ? QStringLiteral("de tipo desconhecido") : found, accepted.first());
    }
    return wrong;
}

}  // namespace

void ContractPreflight::objects(Connection &connection)
{
    if (!m_report.passed(SessionPreflight::Role)) {
        for (const PlantContract::Object &object : PlantContract::objects())
            m_report.dependsOn(object.name, SessionPreflight::Role);
        return;
    }
    QString typesUnseen;
    for (const PlantContract::Object &object : PlantContract::objects()) {
        if (!readable(connection, object))
            continue;
        QString why;
        const QHash<QString, QString> types = columnTypes(connection, object, &why);
        const QString granted =
            QStringLiteral("SELECT n%1 e nas colunas %2").arg(kindOf(object), object.columnNames().join(QStringLiteral(", ")));
        if (const QStringList wrong = wrongTypes(object, types); !wrong.isEmpty()) {
            m_report.fail(object.name, QStringLiteral("%1, mas %2").arg(granted, wrong.join(QStringLiteral("; "))), QString(),
                          QStringLiteral("os comandos do módulo comparam e unem essas colunas como do tipo esperado (um CHAR "
                                         "compara com brancos à direita, um NVARCHAR2 quebra os UNION ALL, uma data em texto "
                                         "quebra os intervalos): converta as colunas, ou fale com quem mantém o módulo"));
            continue;
        }
        if (types.isEmpty() && typesUnseen.isEmpty())
            typesUnseen = why;
        m_report.ok(object.name, types.isEmpty() ? granted : granted + QStringLiteral(", dos tipos esperados"));
    }
    if (!typesUnseen.isEmpty())
        m_report.notVerified(QStringLiteral("Tipos das colunas"),
                             QStringLiteral("o dicionário (ALL_TAB_COLUMNS) não mostra os tipos: %1").arg(typesUnseen));
}

bool ContractPreflight::readable(Connection &connection, const PlantContract::Object &object)
{
    Query q(&connection);
    try {
        q.setSql({PlantContract::probe(object.name, object.columnNames())});
        q.open();
        return true;
    } catch (const DatabaseError &e) {
        // Which part is missing: the object (or the right to read it), or some columns.
        if (!runs(q, PlantContract::probe(object.name, {}))) {
            m_report.failFrom(object.name, e,
                              QStringLiteral("conceda SELECT ON %1 TO ZELAN_USER (sql/oracle/01-role-and-grants.sql) ou confira "
                                             "se o objeto existe nesse esquema")
                                  .arg(object.name),
                              QStringLiteral("%1 não existe ou a sessão não tem SELECT nela").arg(kindOf(object)));
            return false;
        }
        QStringList missing;
        for (const QString &column : object.columnNames()) {
            if (!runs(q, PlantContract::probe(object.name, {column})))
                missing << column;
        }
        m_report.failFrom(
            object.name, e,
            QStringLiteral("o banco da planta não tem a versão do esquema que o módulo espera: confira a atualização do "
                           "esquema %1")
                .arg(object.owner()),
            missing.isEmpty() ? QString()
                              : QStringLiteral("faltam as colunas %1 que o módulo lê").arg(missing.join(QStringLiteral(", "))));
        return false;
    }
}

void ContractPreflight::indexes(Connection &connection)
{
    QHash<QString, QHash<QString, QStringList>> byTable;  // table -> index -> columns in order
    QString unseen;
    for (const PlantContract::Index &index : PlantContract::indexes()) {
        const QString name = QStringLiteral("Índice %1 (%2)").arg(index.table, index.columns.join(QStringLiteral(", ")));
        if (!m_report.passed(index.table)) {
            m_report.dependsOn(name, index.table);
            continue;
        }
        if (!byTable.contains(index.table)) {
            QHash<QString, QStringList> found;
            try {
                Query q(&connection);
                q.setSql({PlantContract::indexColumnsStatement()});
                q.paramByName(QStringLiteral("OWNER")).setAsString(index.table.section(QLatin1Char('.'), 0, 0));
                q.paramByName(QStringLiteral("TABLE_NAME")).setAsString(index.table.section(QLatin1Char('.'), 1));
                q.open();
                for (q.first(); !q.eof(); q.next())
                    found[q.value(0).toString()] << q.value(1).toString().toUpper();
            } catch (const std::exception &e) {
                unseen = Preflight::reason(e);
            }
            byTable.insert(index.table, found);
        }
        if (!unseen.isEmpty()) {
            m_report.notVerified(name, QStringLiteral("o dicionário (ALL_IND_COLUMNS) não pôde ser lido: %1").arg(unseen));
            continue;
        }
        QString serving;
        const QHash<QString, QStringList> &found = byTable.value(index.table);
        for (auto it = found.constBegin(); it != found.constEnd() && serving.isEmpty(); ++it) {
            if (it.value().mid(0, index.columns.size()) == index.columns)
                serving = it.key();
        }
        if (!serving.isEmpty())
            m_report.ok(name, QStringLiteral("%1 serve %2").arg(serving, index.why));
        else
            m_report.warn(name,
                          QStringLiteral("nenhum índice de %1 começa por %2: %3 leem a tabela inteira")
                              .arg(index.table, index.columns.join(QStringLiteral(", ")), index.why),
                          QStringLiteral("crie o índice com sql/oracle/02-indexes.sql (CREATE INDEX ... ONLINE, só onde falta)"));
    }
}
