#include "platform/data/Query.h"

#include "platform/data/SessionLost.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Placeholders.h"
#include "platform/data/SqlLexer.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>

namespace {

bool looksLikeDateTime(const QString &text)
{
    static const QRegularExpression canonical(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    return text.size() == 19 && canonical.match(text).hasMatch();
}

// The type of an expression column, from its first value that is not NULL.
DataType typeOfValue(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return DataType::FmtBCD;
    case QMetaType::QByteArray:
        return DataType::Blob;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return DataType::DateTime;
    default:
        // Engines without a date type hand dates over as canonical text.
        return looksLikeDateTime(v.toString()) ? DataType::DateTime : DataType::String;
    }
}

}  // namespace

Query::Query(Connection *connection)
{
    setConnection(connection);
}

Query::~Query()
{
    m_query.reset();
    if (m_connection)
        m_connection->unregisterQuery(this);
}

void Query::setConnection(Connection *connection)
{
    if (m_connection == connection)
        return;
    close();
    m_query.reset();
    if (m_connection)
        m_connection->unregisterQuery(this);
    m_connection = connection;
    if (m_connection)
        m_connection->registerQuery(this);
}

void Query::setSql(const QStringList &lines)
{
    close();
    m_query.reset();
    m_lines = lines;
    m_text = m_lines.join(QLatin1Char('\n'));
    m_lexError.clear();
    if (const SqlLexer::Result lexed = SqlLexer::tokenize(m_text); !lexed.error.isEmpty())
        m_lexError = QStringLiteral("O comando não pode ser enviado ao banco de dados: %1 (linha %2).")
                         .arg(lexed.error)
                         .arg(lexed.errorLine);
    // Parameters keep their values when the new text still has them.
    QList<QueryParam> params;
    for (const QString &name : placeholderNames(text())) {
        QueryParam p;
        p.m_name = name;
        if (const QueryParam *old = findParam(name))
            p = *old, p.m_name = name;
        params << p;
    }
    m_params = params;
}

void Query::addLine(const QString &line)
{
    QStringList lines = m_lines;
    lines << line;
    setSql(lines);
}

const QueryParam *Query::findParam(const QString &name) const
{
    for (const QueryParam &p : m_params) {
        if (p.m_name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

QueryParam *Query::findParam(const QString &name)
{
    for (QueryParam &p : m_params) {
        if (p.m_name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

QueryParam &Query::paramByName(const QString &name)
{
    if (QueryParam *p = findParam(name))
        return *p;
    // A text the lexer could not read has lost its later placeholders: say why.
    if (!m_lexError.isEmpty())
        fail(m_lexError);
    throw DatabaseError(QStringLiteral("O parâmetro '%1' não existe no comando que começa por \"%2\".").arg(name, firstLine()));
}

QString Query::firstLine() const
{
    for (const QString &line : m_lines) {
        if (!line.trimmed().isEmpty())
            return line.trimmed();
    }
    return QString();
}

void Query::fail(const QString &reason) const
{
    throw DatabaseError(QStringLiteral("%1\nComando: %2").arg(reason, firstLine()));
}

void Query::failFromDriver(const QString &sentence, const QSqlError &error) const
{
    const QString reason = error.text();
    const SqlDialect *dialect = m_connection ? m_connection->dialect() : nullptr;
    if (dialect && dialect->isSessionLost(error)) {
        m_connection->markSessionLost(reason.simplified());
        throw SessionLostError(QStringLiteral("%1: %2\nComando: %3").arg(sentence, reason, firstLine()), reason.simplified());
    }
    fail(QStringLiteral("%1: %2").arg(sentence, reason));
}

void Query::open()
{
    run(true);
}

void Query::execSql()
{
    run(false);
}

void Query::close()
{
    m_active = false;
    m_rows.clear();
    m_fields.clear();
    m_current = 0;
}

void Query::next()
{
    if (m_current < m_rows.size())
        ++m_current;
}

int Query::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant Query::value(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)  // the same text as the data set's missing-field error
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    return value(i);
}

QVariant Query::value(int column) const
{
    if (eof() || column < 0 || column >= m_fields.size())
        return QVariant();
    return m_rows[m_current][column];
}

void Query::connectionClosing()
{
    m_query.reset();
}

void Query::connectionDestroyed()
{
    m_query.reset();
    m_connection = nullptr;
}

void Query::prepare()
{
    SqlDialect *dialect = m_connection->dialect();
    // Placeholders become positions after the engine's translation, which may move them.
    const PositionalStatement positional = positionalStatement(dialect->translate(text()));
    if (!positional.error.isEmpty())
        fail(QStringLiteral("O comando não pode ser enviado ao banco de dados: %1.").arg(positional.error));
    m_query = std::make_unique<QSqlQuery>(m_connection->database());
    // Read once, front to back: no driver keeps rows for a scroll back.
    m_query->setForwardOnly(true);
    m_occurrences = positional.occurrences;
    if (!m_query->prepare(positional.text)) {
        const QSqlError error = m_query->lastError();
        m_query.reset();
        failFromDriver(QStringLiteral("O banco de dados recusou o comando"), error);
    }
    m_preparedOn = m_connection->preparationEpoch();
    ++m_prepareCount;
}

void Query::bindAll()
{
    SqlDialect *dialect = m_connection->dialect();
    for (const QueryParam &p : std::as_const(m_params)) {
        if (!p.m_assigned)
            fail(QStringLiteral("O parâmetro '%1' não tem valor.").arg(p.m_name));
    }
    // Each occurrence by its position, whatever letter case it is written in.
    for (int position = 0; position < m_occurrences.size(); ++position) {
        const QueryParam *p = findParam(m_occurrences[position]);
        if (!p)
            fail(QStringLiteral("O parâmetro '%1' não tem valor.").arg(m_occurrences[position]));
        QVariant v = p->m_value;
        if (v.isNull()) {
            // A typed NULL, so drivers that care about the type get one.
            switch (p->m_type) {
            case DataType::Double:
                v = QVariant(QMetaType::fromType<double>());
                break;
            case DataType::Int64:
                v = QVariant(QMetaType::fromType<qlonglong>());
                break;
            case DataType::Date:
                v = QVariant(QMetaType::fromType<QDate>());
                break;
            case DataType::DateTime:
                v = QVariant(QMetaType::fromType<QDateTime>());
                break;
            default:
                v = QVariant(QMetaType::fromType<QString>());
                break;
            }
        }
        m_query->bindValue(position, dialect->bindValue(v));
    }
}

void Query::run(bool wantRows)
{
    if (!execute(wantRows))
        return;
    // Values of columns whose type the engine declares are converted as they are read; an
    // expression column's type follows its values, so those wait for the last row.
    // A text equal to the one above it in the same column shares that one's storage: columns
    // such as the plant's name or the user repeat on every row of a large result.
    const int columns = int(m_fields.size());
    while (m_query->next()) {
        QList<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            QVariant v = m_query->value(c);
            convertInPlace(v, m_fields[c].type);
            if (v.metaType().id() == QMetaType::QString && !m_rows.isEmpty()) {
                const QVariant &above = m_rows.constLast().at(c);
                if (above.metaType().id() == QMetaType::QString
                    && *static_cast<const QString *>(above.constData()) == *static_cast<const QString *>(v.constData()))
                    v = above;
            }
            row.append(std::move(v));
        }
        m_rows.append(std::move(row));
    }
    finishRows(quint64(m_rows.size()));
    for (int c = 0; c < columns; ++c) {
        FieldDef &f = m_fields[c];
        if (f.source.type != DataType::Unknown)
            continue;
        for (const auto &row : std::as_const(m_rows)) {
            const QVariant &v = row[c];
            if (!v.isNull()) {
                f.source.type = typeOfValue(v);
                if (f.source.type == DataType::FmtBCD) {
                    f.source.precision = 38;
                    f.source.scale = 4;
                }
                break;
            }
        }
        if (f.source.type == DataType::Unknown)
            f.source.type = DataType::String;
        f.type = fieldType(f.source);
        for (auto &row : m_rows)
            convertInPlace(row[c], f.type);
    }
    m_active = true;
    m_current = 0;
}

void Query::forEachRow(const std::function<void(const QList<QVariant> &row)> &visit)
{
    if (!execute(true))
        return;
    const int columns = int(m_fields.size());
    QList<QVariant> row(columns);
    quint64 rows = 0;
    // A visitor that gives up (throws) still had the rows read so far brought to it: their fetch
    // round trips are counted, and waited for where a server is simulated, however reading ends.
    auto partRead = qScopeGuard([&] {
        countRows(rows);
        m_query->finish();
    });
    while (m_query->next()) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            row[c] = m_query->value(c);
            convertInPlace(row[c], m_fields[c].type);
        }
        visit(row);
    }
    partRead.dismiss();
    finishRows(rows);
}

bool Query::execute(bool wantRows)
{
    close();
    m_rowsRead = 0;
    if (!m_connection)
        throw DatabaseError(QStringLiteral("A consulta que começa por \"%1\" não tem conexão.").arg(firstLine()));
    if (firstLine().isEmpty())
        throw DatabaseError(QStringLiteral("A consulta não tem o texto do comando."));
    if (!m_lexError.isEmpty())
        fail(m_lexError);
    m_connection->ensureOpen();
    m_connection->countStatementExecution();
    SqlDialect *dialect = m_connection->dialect();
    bool direct = false;
    try {
        dialect->beforeExecute(text());
        direct = m_params.isEmpty() && dialect->executeDirect(m_connection->database(), text());
    } catch (const SessionLostError &e) {
        m_connection->markSessionLost(e.cause());
        throw;
    }
    if (direct) {
        if (wantRows)
            fail(QStringLiteral("O comando não retorna registros."));
        return false;
    }
    if (!m_query || m_preparedOn != m_connection->preparationEpoch())
        prepare();
    bindAll();
    if (!m_query->exec()) {
        const QSqlError error = m_query->lastError();
        m_query->finish();
        failFromDriver(QStringLiteral("O banco de dados recusou o comando"), error);
    }
    if (!wantRows) {
        m_query->finish();
        return false;
    }
    if (!m_query->isSelect()) {
        m_query->finish();
        fail(QStringLiteral("O comando não retorna registros."));
    }

    const QSqlRecord record = m_query->record();
    const int columns = record.count();
    m_fields.reserve(columns);
    for (int c = 0; c < columns; ++c) {
        FieldDef f;
        f.name = record.fieldName(c);
        f.source = dialect->columnType(*m_query, c);
        f.type = f.source.type == DataType::Unknown ? DataType::Unknown : fieldType(f.source);
        m_fields << f;
    }
    return true;
}

void Query::countRows(quint64 rows)
{
    m_rowsRead = rows;
    if (m_connection)
        m_connection->countFetch(rows);
}

void Query::finishRows(quint64 rows)
{
    countRows(rows);
    if (m_query->lastError().isValid()) {
        const QSqlError error = m_query->lastError();
        m_query->finish();
        m_rows.clear();
        failFromDriver(QStringLiteral("O banco de dados falhou ao ler os registros"), error);
    }
    m_query->finish();
}

DataType Query::fieldType(const ColumnType &source) const
{
    return m_connection->ownMapRules ? applyMapRules(m_connection->mapRules, source) : source.type;
}
