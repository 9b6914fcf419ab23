#include "reports/r101/period/R101PeriodFigures.h"

#include "platform/core/DateInput.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DataType.h"
#include "platform/data/Query.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/R101Layout.h"
#include "reports/r101/period/R101PeriodStatements.h"
#include "reports/r101/R101Statements.h"

#include <QDateTime>
#include <QHash>
#include <QMap>

namespace {

QString dateText(const QDate &date)
{
    return FormatSettings::global().formatDate(date);
}

// The day of a lot date, however the engine hands it over (a date, a date and time, or the
// text of one from an engine without a date type).
QDate dayOf(const QVariant &value)
{
    return convertToFieldType(value, DataType::DateTime).toDateTime().date();
}

// The downgrade columns of the daily report's column plan: its header rows of the reason group
// that the layout prints (the first 18 rows of the plan), in the plan's order. The group does
// not depend on the day: the plan puts it first, before the day's origins.
QList<R101PeriodColumn> downgradeColumns(Connection *connection, double idLinhaProducao, const QDate &day)
{
    Query q(connection);
    q.setSql(R101Statements::siglasCabecalho());
    q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(idLinhaProducao);
    q.paramByName(QStringLiteral("DATA_ABATE")).setAsDate(day);
    QList<R101PeriodColumn> columns;
    int position = 0;
    int caption = -1, sigla = -1, group = -1, condemnation = -1, notSeized = -1;
    q.forEachRow([&](const QList<QVariant> &row) {
        if (caption < 0) {
            caption = q.fieldIndex(QStringLiteral("CABECALHO"));
            sigla = q.fieldIndex(QStringLiteral("SIGLA"));
            group = q.fieldIndex(QStringLiteral("TIPO_GRUPO"));
            condemnation = q.fieldIndex(QStringLiteral("CONDENACAO"));
            notSeized = q.fieldIndex(QStringLiteral("NAO_APREENDIDAS"));
        }
        if (++position > R101Layout::SlotCount || row[group].toString() != QLatin1String("M"))
            return;
        R101PeriodColumn column{row[caption].toString(), row[sigla].toString(), int(qRound64(row[condemnation].toDouble())),
                                int(qRound64(row[notSeized].toDouble()))};
        // The 'DIF' control point's figure is printed under the sub-caption "Sequestro", its own
        // caption spanning the three condemnation columns.
        if (column.sigla == QLatin1String("DIF") && column.condenacao == 0 && column.naoApreendidas == 0)
            column.caption = QStringLiteral("Sequestro");
        columns << column;
    });
    return columns;
}

void bindPeriod(Query &q, double idLinhaProducao, const QDate &first, const QDate &last)
{
    q.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(idLinhaProducao);
    q.paramByName(QStringLiteral("PRIMEIRO_DIA")).setAsDate(first);
    q.paramByName(QStringLiteral("ULTIMO_DIA")).setAsDate(last);
}

QString key(const QString &sigla, qint64 condenacao, qint64 naoApreendidas)
{
    return QStringLiteral("%1|%2|%3").arg(sigla).arg(condenacao).arg(naoApreendidas);
}

// The line's caption and establishment; a line that does not exist is said so.
void readLine(Connection *connection, R101PeriodFigures &out)
{
    Query line(connection);
    line.setSql(R101PeriodStatements::linha());
    line.paramByName(QStringLiteral("ID_LINHA_PRODUCAO")).setAsId(out.line);
    bool found = false;
    line.forEachRow([&](const QList<QVariant> &row) {
        found = true;
        out.lineCaption = row.value(line.fieldIndex(QStringLiteral("LINHA_PRODUCAO"))).toString();
        out.sif = row.value(line.fieldIndex(QStringLiteral("SIF"))).toString();
    });
    if (!found)
        throw ModuleError(
            QStringLiteral("A linha de produção %1 não existe.").arg(FormatSettings::global().floatToText(out.line)));
}

// Adds one row of the period's figures to its day: a day total (group 'T') or a count of the
// downgrade group, to each column of its key.
void addFigure(R101PeriodDay &day, const QString &group, const QString &code, double quantity, const QList<int> &columns)
{
    if (group == QLatin1String("T")) {
        if (code == QLatin1String("LOTES"))
            day.lots += int(qRound64(quantity));
        else if (code == QLatin1String("RECEBIDOS"))
            day.received += quantity;
        else if (code == QLatin1String("CARCACAS"))
            day.carcasses += quantity;
        return;
    }
    for (const int c : columns)
        day.figures[c] += quantity;
}

// The days with lots from the baseline's first day to the period's last, in date order; a lot
// stamped with a time of day adds to its day. Every figure belongs to a listed lot, so each day
// met has its 'LOTES' row too. The baseline and the period are one range of the same statement.
QList<R101PeriodDay> readDays(Connection *connection, const R101PeriodFigures &out)
{
    QMultiHash<QString, int> columnOf;
    for (int c = 0; c < out.columns.size(); ++c) {
        const R101PeriodColumn &column = out.columns[c];
        // A key twice in the plan (a control point coded 'DIF' listed again) shows the same
        // figure twice, as the day's columns do.
        columnOf.insert(key(column.sigla, column.condenacao, column.naoApreendidas), c);
    }
    QMap<QDate, R101PeriodDay> days;
    Query figures(connection);
    figures.setSql(R101PeriodStatements::quantidadesDia());
    bindPeriod(figures, out.line, out.baselineFirst(), out.last);
    int dia = -1, grupo = -1, sigla = -1, condenacao = -1, naoApreendidas = -1, qtde = -1;
    figures.forEachRow([&](const QList<QVariant> &row) {
        if (dia < 0) {
            dia = figures.fieldIndex(QStringLiteral("DIA"));
            grupo = figures.fieldIndex(QStringLiteral("GRUPO"));
            sigla = figures.fieldIndex(QStringLiteral("SIGLA"));
            condenacao = figures.fieldIndex(QStringLiteral("CONDENACAO"));
            naoApreendidas = figures.fieldIndex(QStringLiteral("NAO_APREENDIDAS"));
            qtde = figures.fieldIndex(QStringLiteral("QTDE"));
        }
        const QDate date = dayOf(row[dia]);
        R101PeriodDay &day = days[date];
        if (!day.date.isValid()) {
            day.date = date;
            day.figures.fill(0.0, out.columns.size());
        }
        const QString code = row[sigla].toString();
        addFigure(day, row[grupo].toString(), code, row[qtde].toDouble(),
                  columnOf.values(key(code, qRound64(row[condenacao].toDouble()), qRound64(row[naoApreendidas].toDouble()))));
    });
    return days.values();
}

}  // namespace

void R101PeriodFigures::checkPeriod(const QDate &first, const QDate &last)
{
    if (!first.isValid() || !last.isValid())
        throw ModuleError(QStringLiteral("O período precisa de uma data inicial e de uma data final válidas."));
    for (const QDate &day : {first, last}) {
        if (!DateInput::accepted(day))
            throw ModuleError(
                QStringLiteral("A data %1 está fora das datas aceitas: %2.").arg(dateText(day), DateInput::rangeDetail()));
    }
    if (last < first)
        throw ModuleError(
            QStringLiteral("A data final (%1) é anterior à data inicial (%2).").arg(dateText(last), dateText(first)));
    if (last > lastAllowedDay(first))
        throw ModuleError(QStringLiteral("O período de %1 a %2 é maior que um ano: escolha no máximo até %3.")
                              .arg(dateText(first), dateText(last), dateText(lastAllowedDay(first))));
}

std::optional<double> R101PeriodFigures::rate(double figure, double carcasses)
{
    if (carcasses <= 0)
        return std::nullopt;
    return figure * 100.0 / carcasses;
}

R101PeriodFigures R101PeriodFigures::load(Connection *connection, double idLinhaProducao, const QDate &first, const QDate &last)
{
    checkPeriod(first, last);
    if (!connection)
        throw ModuleError(QStringLiteral("O módulo não está conectado ao banco de dados."));
    R101PeriodFigures out;
    out.line = idLinhaProducao;
    out.first = first;
    out.last = last;

    // Every figure from one state of the database, as a day's report run reads it; read again
    // from the start on a new session when the server ended this one.
    connection->retryingOnce([&] {
        const Connection::ConsistentRead read(connection);
        readLine(connection, out);
        out.columns = downgradeColumns(connection, idLinhaProducao, first);
        out.baseline.clear();
        out.days.clear();
        for (const R101PeriodDay &day : readDays(connection, out))
            (day.date < first ? out.baseline : out.days) << day;
    });
    return out;
}

R101PeriodDay R101PeriodFigures::total() const
{
    R101PeriodDay sum;
    sum.date = last;
    sum.figures.fill(0.0, columns.size());
    for (const R101PeriodDay &day : days) {
        sum.lots += day.lots;
        sum.received += day.received;
        sum.carcasses += day.carcasses;
        for (int c = 0; c < columns.size(); ++c)
            sum.figures[c] += day.figures.value(c);
    }
    return sum;
}
