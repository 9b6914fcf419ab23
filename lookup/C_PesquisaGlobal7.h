#pragma once
// TF_PesquisaGlobal7: the single-selection lookup dialog. A calling form hands Open any SELECT
// statement; the dialog shows its rows in a read-only grid, lets the user narrow them by a value
// typed for a chosen column (operator and case option from the search bar), re-sort them by a
// click on a column title, and returns the value of one column of the row the user accepts.
//
// A column named ROWID (in any case) is hidden from the grid and from the field list but still
// counts for the positions Open is given. Failures while opening reach the caller of Open and the
// window is not shown; failures of a search or a title click go to the module's error display and
// the dialog stays open with an empty grid.

#include "lookup/LookupDialogBase.h"

#include <QVariant>

class DataSetModel;
class QTableView;

// Style of an opening: list only, or list with the search bar.
enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

class TF_PesquisaGlobal7 : public LookupDialogBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QObject *owner = nullptr);
    ~TF_PesquisaGlobal7() override;

    // Shows the rows of SQL and returns, on OK, the value of field ResultField (1-based, ROWID
    // counted) of the current row, typed as the field (null when the field is null or there is
    // no row); null on cancel. DefaultField (1-based, ROWID counted) and DefaultOperator (1-based
    // in the operator list) preselect the search bar in pgWordSearch; OrderField names the result
    // field of the initial order. Throws when the statement fails (the window is not shown) and
    // when ResultField is outside the result's fields (after the window has closed).
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString &OrderField);

    // The grid's model over cdsMain (object DataSource1); exists from construction.
    DataSetModel *gridModel;
    // The result grid (object DBGrid1); its handlers keep the grid's documented name.
    QTableView *grid = nullptr;

    void B_LocalizaClick() override;
    void FormShow() override;
    void DBGrid1DblClick();
    // Orders by the field shown in the grid column (a model column of gridModel).
    void DBGrid1TitleClick(int column);
    void cdsMainAfterOpen();

protected:
    void buildWidgets() override;
    QWidget *resultGrid() const override;
};

// The module-wide instance, created at start-up and destroyed by LibExit.
extern TF_PesquisaGlobal7 *F_PesquisaGlobal7;
