#include "reports/r101/R101LineList.h"

#include "forms/DataLookupComboBox.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"
#include "session/CompanyNames.h"

#include <QObject>
#include <cmath>
#include <memory>
#include <optional>

namespace R101LineList {

QString itemText(const QString &description, double line, bool otherCompany, const QString &company, bool repeated)
{
    const QString number = FormatSettings::global().floatToText(line);
    if (otherCompany)
        return QStringLiteral("%1 — %2 (linha %3)").arg(description, company, number);
    if (repeated)
        return QStringLiteral("%1 (linha %2)").arg(description, number);
    return description;
}

QString companyText(double company, const QHash<qint64, QString> &names)
{
    const qint64 code = std::isfinite(company) ? qint64(std::llround(company)) : 0;
    const QString name = names.value(code).trimmed();
    return name.isEmpty() ? QStringLiteral("empresa %1").arg(code) : name;
}

void attach(DataLookupComboBox *box, DataSet *lines, const std::function<QHash<qint64, QString>()> &companyNames)
{
    // The names are read once each time the list is filled, and only when it has a line of
    // another company.
    auto names = std::make_shared<std::optional<QHash<qint64, QString>>>();
    QObject::connect(lines, &DataSet::opened, box, [names] { names->reset(); });
    box->rowText = [lines, names, companyNames](int row, const QString &text, bool repeated) {
        auto field = [&](const char *name) {
            const Field *f = lines->findField(QLatin1String(name));
            return f ? lines->valueAt(row, f->index()) : QVariant();
        };
        // CAMPO_ORDEM 2: a line of a company other than the session's.
        const bool otherCompany = field("CAMPO_ORDEM").toInt() == 2;
        QString company;
        if (otherCompany) {
            if (!names->has_value())
                *names = companyNames ? companyNames() : QHash<qint64, QString>();
            company = companyText(field("CODIGO_EMPRESA").toDouble(), **names);
        }
        return itemText(text, field("ID_LINHA_PRODUCAO").toDouble(), otherCompany, company, repeated);
    };
    box->setListSource(lines, QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("DESCRICAO"));
}

void attach(DataLookupComboBox *box, DataSet *lines)
{
    attach(box, lines, [] { return NomesEmpresas(); });
}

}  // namespace R101LineList
