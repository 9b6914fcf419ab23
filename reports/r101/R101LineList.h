#pragma once
// The production lines as the R101 windows list them: by description, the rows of the lines
// data set, each standing for its line's number. The session's company's lines come first under
// their own description; a line of another company says whose it is and its number
// ("Abate Bovinos — Campo Largo (linha 5)", "empresa 2" where the plant keeps no names); two
// lines of the session's company described alike show their number ("Abate Bovinos (linha 2)"),
// so the operator can tell every line apart.

#include <QHash>
#include <QString>
#include <functional>

class DataLookupComboBox;
class DataSet;

namespace R101LineList {

// Lists the lines of `lines` (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, CAMPO_ORDEM) in
// `box`; the companies' names come from the plant database (NomesEmpresas), or from
// `companyNames`.
void attach(DataLookupComboBox *box, DataSet *lines);
void attach(DataLookupComboBox *box, DataSet *lines, const std::function<QHash<qint64, QString>()> &companyNames);

// The text of one line in the list.
QString itemText(const QString &description, double line, bool otherCompany, const QString &company, bool repeated);
// A company as the list names it: its name, or "empresa N" when it has none.
QString companyText(double company, const QHash<qint64, QString> &names);

}  // namespace R101LineList
