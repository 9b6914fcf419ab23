#include "reports/r101/R101LineList.h"

#include "forms/DataLookupComboBox.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/DataSet.h"

namespace R101LineList {

QString itemText(const QString &description, double line, bool otherCompany, const QString &company, bool repeated)
{
    const QString number = FormatSettings::global().floatToText(line);
    if (otherCompany && !company.trimmed().isEmpty())
        return QStringLiteral("%1 — %2 (linha %3)").arg(description, company.trimmed(), number);
    if (otherCompany || repeated)
        return QStringLiteral("%1 (linha %2)").arg(description, number);
    return description;
}

void attach(DataLookupComboBox *box, DataSet *lines)
{
    box->rowText = [lines](int row, const QString &text, bool repeated) {
        auto field = [&](const char *name) {
            const Field *f = lines->findField(QLatin1String(name));
            return f ? lines->valueAt(row, f->index()) : QVariant();
        };
        // CAMPO_ORDEM 2: a line of a company other than the session's.
        const bool otherCompany = field("CAMPO_ORDEM").toInt() == 2;
        return itemText(text, field("ID_LINHA_PRODUCAO").toDouble(), otherCompany, field("NOME_EMPRESA").toString(), repeated);
    };
    box->setListSource(lines, QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("DESCRICAO"));
}

}  // namespace R101LineList
