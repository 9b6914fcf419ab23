#include "reports/r101/R101LineList.h"

#include "forms/DataLookupComboBox.h"
#include "platform/core/FormatSettings.h"

namespace R101LineList {

void attach(DataLookupComboBox *box, DataSet *lines)
{
    box->repeatedText = [](const QString &text, const QVariant &key) {
        return QStringLiteral("%1 (linha %2)").arg(text, FormatSettings::global().floatToText(key.toDouble()));
    };
    box->setListSource(lines, QStringLiteral("ID_LINHA_PRODUCAO"), QStringLiteral("DESCRICAO"));
}

}  // namespace R101LineList
