#pragma once
// TF_PesquisaGlobal7Report: the multi-selection lookup dialog. The caller fills
// parametrosPesquisa (at least Sql) and ResultField, then calls Open. The same search as the
// single-selection dialog, over "SELECT T.*  FROM (<Sql>) T ", plus:
//   - multiple selection: the statement's first column SEL (1 = ticked) becomes a check-box
//     column edited in memory only, and OK returns the value of every ticked row;
//   - an active/inactive flag column (named by nomeCampoAtivo, or ATIVO when the statement
//     mentions "ATIVO" anywhere): the "Ativos"/"Inativos" boxes filter the rows, and inactive
//     rows are painted red while the filter is in use.
// The grid view has eleven column positions: the check column, nine data columns and the
// always-hidden grdAtivo bound to the active flag.
//
// Open never throws: a failure while opening (a refused statement, more fields than positions,
// a default position that is not a number) resets the parameters and returns nothing.

#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/LookupDialogBase.h"

#include <QColor>
#include <QStringList>
#include <QVariant>
#include <optional>

class GridCursorLink;
class LookupGridColumns;
class QCheckBox;
class QModelIndex;
class QSortFilterProxyModel;
class QStyleOptionViewItem;
class QTableView;

struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;  // carried for callers; the dialog reads the form's ResultField
    QVariant DefaultField = 2;  // 1-based in the field list without SEL and the active flag
    QVariant DefaultOperator = 3;  // 1-based in the operator list; 3 is "Contendo"
    QString nomeCampoAtivo;  // upper case; empty: detect
    pgStyle Style = pgWordSearch;  // carried for callers; the search bar is always used
    bool utilizaMultiplasSelecao = false;
};

class TF_PesquisaGlobal7Report : public LookupDialogBase {
    Q_OBJECT
public:
    // Positions of the view's columns.
    enum { SelectionColumn = 0, FirstDataColumn = 1, LastDataColumn = 9, ActiveColumn = 10, ColumnPositions = 11 };

    explicit TF_PesquisaGlobal7Report(QObject *owner = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    // 0-based position of the value column: among all fields without multiple selection, counted
    // from the field after SEL with it. Never reset by the dialog.
    int ResultField = 0;
    TParametrosPesquisa parametrosPesquisa;

    // The values chosen on OK (possibly an empty list); nothing on cancel or when opening fails.
    std::optional<QStringList> Open();

    // The view with its eleven column positions (object cxGrid1DBTableView1); exists from
    // construction.
    LookupGridColumns *gridView;

    // Controls, null until the first Open. Each one's objectName is its documented name, given on
    // the right where the member is named after its role.
    QFrame *caseOptionsPanel = nullptr;  // Panel3: the case options, right of the search bar
    QFrame *searchCriteriaPanel = nullptr;  // Panel4: the search box row and the active boxes
    QFrame *searchBoxPanel = nullptr;  // Panel5: field, operator and search text
    QFrame *pnlAtivo = nullptr;
    QCheckBox *chkAtivos = nullptr;
    QCheckBox *chkInativos = nullptr;
    QFrame *pnlMultiplasSelecao = nullptr;
    QToolButton *b_SelecionarTodos = nullptr;
    QToolButton *b_DesmarcarTodos = nullptr;
    QToolButton *b_InverterSelecao = nullptr;
    QTableView *grid = nullptr;  // cxGrid1; its handlers keep the view's documented name

    void FormCreate();
    void FormShow() override;
    void FormCloseQuery(LookupWindow::ModalResult result);
    void B_LocalizaClick() override;
    void cxGrid1DBTableView1DblClick();
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // Row colours of a cell (an index of the grid's model): sets the option's background brush and
    // text colour.
    void cxGrid1DBTableView1CustomDrawCell(const QModelIndex &index, QStyleOptionViewItem &option);

    struct CellColours {
        QColor text;
        QColor background;  // invalid: the grid's own
    };
    // The focused row is white on dark blue; other rows black, or red when the active filter is
    // in use and the row's active flag is not "1".
    static CellColours cellColours(bool focusedRow, const QString &activeText, bool activeFilterInUse);

    // The data set row shown in a grid row, and back.
    int dataSetRow(int gridRow) const;
    int gridRow(int dataSetRow) const;

protected:
    void buildWidgets() override;
    QWidget *resultGrid() const override;

private:
    // The parts of the window, in the order buildWidgets lays them out.
    void buildSearchBar();
    void buildGrid(QWidget *form);
    void buildSelectionButtons(QWidget *form);
    // The steps of Open before the window shows: the statement run, the grid's columns bound
    // to its fields (returned, without the active flag) and the search bar's defaults.
    void prepareOpening(bool multi);
    QStringList bindResultColumns(bool multi, bool activeFlag);
    // The values Open returns on OK: those read before a failure, which goes to the log.
    QStringList chosenValues(bool multi);
    void MontaSQL();
    void LimpaParametros();
    void runCheckSearch();
    void setEverySelection(const std::function<int(double current)> &newValue);
    // Shows and hides the grid's columns as the view's positions say.
    void applyColumnVisibility();
    // Shares the width (three columns or fewer) or fits every column to its content.
    void fitColumnWidths();
    bool activeFilterShown() const;

    bool vAtualizandoCheck = false;
    bool m_opening = false;  // true while FormShow runs the opening's searches
    bool m_autoColumnWidth = true;
    QSortFilterProxyModel *m_sorting = nullptr;
    GridCursorLink *m_cursor = nullptr;
};

// The module-wide instance, created at start-up and destroyed by LibExit.
extern TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report;
