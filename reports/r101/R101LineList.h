#pragma once
// The production lines as the R101 windows list them: by description, the rows of the lines
// data set, each standing for its line's number. The session's company's lines come first under
// their own description; a line of another company says whose it is and its number
// ("Abate Bovinos — Frigorífico Campo Largo (linha 5)"); two lines of the session's company
// described alike show their number ("Abate Bovinos (linha 2)"), so the operator can tell every
// line apart.

#include <QString>

class DataLookupComboBox;
class DataSet;

namespace R101LineList {

// Lists the lines of `lines` (ID_LINHA_PRODUCAO, DESCRICAO, CAMPO_ORDEM, NOME_EMPRESA) in `box`.
void attach(DataLookupComboBox *box, DataSet *lines);

// The text of one line in the list.
QString itemText(const QString &description, double line, bool otherCompany, const QString &company, bool repeated);

}  // namespace R101LineList
