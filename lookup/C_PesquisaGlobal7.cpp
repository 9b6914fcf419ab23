#include "lookup/C_PesquisaGlobal7.h"

#include "lookup/GridCursorLink.h"
#include "platform/core/Errors.h"
#include "platform/data/DataSetModel.h"
#include "platform/ui/AppServices.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal7 *F_PesquisaGlobal7 = nullptr;

namespace {

constexpr QLatin1StringView RowId("ROWID");

}  // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QObject *owner) : LookupDialogBase(QStringLiteral("F_PesquisaGlobal7"), owner)
{
    gridModel = new DataSetModel(cdsMain, this);
    gridModel->setObjectName(QStringLiteral("DataSource1"));
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7()
{
    destroyWindow();
}

void TF_PesquisaGlobal7::buildWidgets()
{
    createSharedControls(QStringLiteral("Pesquisa "), QSize(506, 360));
    LookupWindow *form = window();

    searchBar->setFixedHeight(54);
    auto *searchRow = new QHBoxLayout(searchBar);
    searchRow->setContentsMargins(6, 4, 6, 4);
    searchRow->addWidget(fieldList);
    searchRow->addWidget(operatorList);
    searchRow->addWidget(Word_Search);
    searchRow->addStretch();
    auto *cases = new QVBoxLayout;
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    searchRow->addLayout(cases);

    grid = new QTableView(form);
    grid->setObjectName(QStringLiteral("DBGrid1"));
    grid->setModel(gridModel);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(true);
    grid->setShowGrid(true);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    QHeaderView *titles = grid->horizontalHeader();
    QFont bold = titles->font();
    bold.setBold(true);
    titles->setFont(bold);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    connect(titles, &QHeaderView::sectionClicked, this,
            [this](int column) { AppServices::guarded([&] { DBGrid1TitleClick(column); }); });
    connect(grid, &QTableView::doubleClicked, this, guardedHandler([this] { DBGrid1DblClick(); }));
    // After the model's own reset, before the cursor link picks a column.
    connect(cdsMain, &DataSet::opened, this, guardedHandler([this] { cdsMainAfterOpen(); }));
    new GridCursorLink(grid, cdsMain);

    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(searchBar);
    layout->addWidget(grid, 1);

    QWidget::setTabOrder(fieldList, operatorList);
    QWidget::setTabOrder(operatorList, Word_Search);
    QWidget::setTabOrder(Word_Search, RadioMaiuscula);
    QWidget::setTabOrder(RadioMaiuscula, grid);
    Word_Search->setFocus();
}

QWidget *TF_PesquisaGlobal7::resultGrid() const
{
    return grid;
}

QVariant TF_PesquisaGlobal7::Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                                  const QString &OrderField)
{
    ensureWidgets();
    if (window()->isVisible())
        throw ModuleError(QStringLiteral("A janela de pesquisa já está aberta."));
    // The data set is closed however the opening ends. The dialog, and its data set with it, may
    // be destroyed inside the modal loop (LibExit, or its owner going): then there is nothing
    // left to close.
    const auto closing = qScopeGuard([dataSet = QPointer<DataSet>(cdsMain)] {
        if (dataSet)
            dataSet->close();
    });
    query.setConnection(mainConnection());
    cdsMain->close();
    requireOracleNames(SQL);

    QStringList lines = LookupStatement::wrapped(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"));
    const QString order = OrderField.trimmed();
    if (!order.isEmpty())
        lines = LookupStatement::withOrderBy(lines, order);
    reload(lines);
    requireOracleResultNames();

    if (Style == pgWordSearch) {
        B_Localiza->show();
        searchBar->show();
        Pesquisar1->setEnabled(true);
        QStringList fields;
        for (int i = 0; i < cdsMain->fieldCount(); ++i)
            fields << cdsMain->field(i)->fieldName();
        const int sizeBefore = int(fields.size());
        // The row identifier counts for the positions but is never offered for searching.
        const int rowId = LookupStatement::removeLastNamed(fields, RowId);
        fieldList->clear();
        fieldList->addItems(fields);
        fieldList->setCurrentIndex(LookupStatement::selectionAfterRemoval(DefaultField - 1, rowId, sizeBefore));
        const int op = DefaultOperator - 1;
        operatorList->setCurrentIndex(op >= 0 && op < operatorList->count() ? op : -1);
        Tag = 1;
    } else {
        B_Localiza->hide();
        searchBar->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    const QPointer<TF_PesquisaGlobal7> alive(this);
    const LookupWindow::ModalResult result = window()->showModal();
    if (!alive || result != LookupWindow::mrOk)
        return QVariant();
    if (ResultField < 1 || ResultField > cdsMain->fieldCount())
        throw ModuleError(QStringLiteral("A posição %1 do campo de resultado está fora dos %2 campos do resultado da pesquisa.")
                              .arg(ResultField)
                              .arg(cdsMain->fieldCount()));
    return cdsMain->field(ResultField - 1)->value();
}

void TF_PesquisaGlobal7::B_LocalizaClick()
{
    const QString missing = missingSearchCriterion();
    if (!missing.isEmpty()) {
        inform(missing);
        return;
    }
    if (!searchValueAccepted())
        return;
    {
        AppServices::HourglassCursor hourglass;
        LookupStatement::Condition condition;
        const QStringList lines = withSearchCondition(query.sql(), &condition);
        reload(lines, &condition);
    }
    applyRowCountRule();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int column)
{
    const int field = gridModel->fieldIndexOfColumn(column);
    if (field < 0)
        return;
    AppServices::HourglassCursor hourglass;
    const QString name = cdsMain->field(field)->fieldName();
    reload(LookupStatement::withOrderBy(query.sql(), name));
}

void TF_PesquisaGlobal7::DBGrid1DblClick()
{
    B_OKClick();
}

void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    for (int column = 0; column < gridModel->columnCount(); ++column) {
        const int field = gridModel->fieldIndexOfColumn(column);
        const bool rowId = field >= 0 && cdsMain->field(field)->fieldName().toUpper() == RowId;
        grid->setColumnHidden(column, rowId);
    }
    grid->resizeColumnsToContents();
}

void TF_PesquisaGlobal7::FormShow()
{
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grid->setFocus();
    }
}
