#pragma once
// The production lines as the R101 windows list them: by description, the rows of the lines
// data set, each standing for its line's number. Two companies may describe their lines alike
// ("Abate Bovinos"); those show their number too, so the operator can tell them apart.

class DataLookupComboBox;
class DataSet;

namespace R101LineList {

// Lists the lines of `lines` (ID_LINHA_PRODUCAO, DESCRICAO) in `box`.
void attach(DataLookupComboBox *box, DataSet *lines);

}  // namespace R101LineList
