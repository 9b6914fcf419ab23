#include "lookup/LookupPreflight.h"

#include "lookup/LookupStatement.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "session/Preflight.h"
#include "session/SessionPreflight.h"

#include <QDate>

namespace LookupPreflight {

namespace {

// A caller's statement over a small table of the contract, with a text, a number and a date.
const QString SampleSql =
    QStringLiteral("SELECT D.ID_DESTINO_ABATE, D.SIGLA, D.DESCRICAO, D.PRIORIDADE, SYSDATE HOJE FROM ZELAN_PEC.DESTINO_ABATE D");

struct Search {
    QStringList lines;
    LookupStatement::Condition condition;
};

QList<Search> searches()
{
    using LookupStatement::CaseOption;
    using LookupStatement::ValueKind;
    const QStringList single = LookupStatement::withOrderBy(
        LookupStatement::wrapped(QStringLiteral("SELECT * FROM ("), SampleSql, QStringLiteral(")")), QStringLiteral("SIGLA"));
    const QStringList multi = LookupStatement::wrapped(QStringLiteral("SELECT T.*  FROM ("), SampleSql, QStringLiteral(") T "));
    QList<Search> out = {{single, {}}, {multi, {}}};
    const auto add = [&](const QStringList &base, const QString &field, CaseOption option, const QString &op, const QString &text,
                         ValueKind kind) {
        Search s;
        s.condition = LookupStatement::searchCondition(field, option, op, text, kind);
        s.lines = LookupStatement::withWhereLine(base, s.condition.whereLine);
        out << s;
    };
    for (const QString &op : LookupStatement::operators()) {
        for (const CaseOption option : {CaseOption::Maiuscula, CaseOption::Minuscula, CaseOption::Identico})
            add(single, QStringLiteral("SIGLA"), option, op, QStringLiteral("A"), ValueKind::Text);
    }
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (const QString &op : LookupStatement::operators()) {
        if (op.size() > 2)
            continue;  // the typed comparisons only
        add(single, QStringLiteral("ID_DESTINO_ABATE"), CaseOption::Identico, op, QStringLiteral("1"), ValueKind::Number);
        add(single, QStringLiteral("HOJE"), CaseOption::Identico, op, today, ValueKind::Date);
    }
    // The multi-selection dialog: its wrapping, a search and its active filter.
    add(multi, QStringLiteral("DESCRICAO"), CaseOption::Maiuscula, QStringLiteral("Contendo"), QStringLiteral("A"),
        ValueKind::Text);
    out.last().lines << QStringLiteral(" AND PRIORIDADE = 1 ");
    return out;
}

void bind(Query &q, const LookupStatement::Condition &c)
{
    if (c.whereLine.isEmpty())
        return;
    QueryParam &value = q.paramByName(LookupStatement::ValueParam);
    if (!c.typed)
        value.setAsString(c.value);
    else if (c.typedValue.metaType().id() == QMetaType::QDate)
        value.setAsDate(c.typedValue.toDate());
    else
        value.setAsFloat(c.typedValue.toDouble());
}

}  // namespace

QStringList statements()
{
    QStringList out;
    for (const Search &s : searches())
        out << s.lines.join(QLatin1Char('\n'));
    return out;
}

void check(Preflight &report, Connection &connection)
{
    const QString name = QStringLiteral("Pesquisas das janelas de pesquisa");
    const QList<Search> all = searches();
    Query q(&connection);
    int n = 0;
    try {
        for (const Search &s : all) {
            ++n;
            q.setSql(s.lines);
            bind(q, s.condition);
            q.open();
            q.close();
        }
        report.ok(name,
                  QStringLiteral("%1 comandos das duas janelas (todos os operadores, com texto, número e data) sobre "
                                 "ZELAN_PEC.DESTINO_ABATE")
                      .arg(all.size()));
    } catch (const std::exception &e) {
        report.fail(name,
                    QStringLiteral("o comando %1 de %2 (%3) falhou no servidor")
                        .arg(n)
                        .arg(all.size())
                        .arg(all.value(n - 1).condition.whereLine.isEmpty() ? QStringLiteral("a abertura")
                                                                            : all.value(n - 1).condition.whereLine),
                    Preflight::serverPart(Preflight::reason(e)), SessionPreflight::SendToSupport);
    }
}

}  // namespace LookupPreflight
