#include "lookup/C_PesquisaGlobal7Report.h"

#include "lookup/GridCursorLink.h"
#include "lookup/LookupGridColumns.h"
#include "platform/core/Errors.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Logging.h"
#include "platform/ui/AppServices.h"
#include "platform/ui/BusyFeedback.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal7Report *F_PesquisaGlobal7Report = nullptr;

namespace {

// Constants, not constructed objects: the library's start-up builds this dialog, and the order
// in which the linker runs the static initialisers of different files is not ours to choose.
constexpr QLatin1StringView Sel("SEL");
constexpr QLatin1StringView Ativo("ATIVO");
constexpr QColor FocusedBackground(10, 36, 106);

QList<LookupGridColumn> viewColumns()
{
    QList<LookupGridColumn> columns;
    LookupGridColumn check;
    check.name = QStringLiteral("grdColunSelecionado");
    check.fieldName = Sel;
    check.checkBox = true;
    check.editable = true;
    check.width = 41;
    check.headerAlignment = Qt::AlignCenter;
    columns << check;
    for (int i = 2; i <= 10; ++i) {
        LookupGridColumn data;
        data.name = QStringLiteral("cxGrid1DBTableView1Column%1").arg(i);
        data.headerAlignment = Qt::AlignCenter;
        data.minWidth = i == 2 ? 50 : 0;
        columns << data;
    }
    LookupGridColumn active;
    active.name = QStringLiteral("grdAtivo");
    active.visible = false;
    columns << active;
    return columns;
}

// Paints each cell with the colours the form's draw-cell handler picks.
class CellDelegate : public QStyledItemDelegate {
public:
    using Handler = std::function<void(const QModelIndex &, QStyleOptionViewItem &)>;
    CellDelegate(Handler handler, QObject *parent) : QStyledItemDelegate(parent), m_handler(std::move(handler)) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        AppServices::guarded([&] { m_handler(index, opt); });
        // The handler's colours replace the style's own selection highlight.
        opt.state &= ~QStyle::State_Selected;
        painter->fillRect(opt.rect, opt.backgroundBrush);
        const QWidget *widget = opt.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

private:
    Handler m_handler;
};

enum class SelectionPicture { All, None, Invert };

QIcon selectionIcon(SelectionPicture picture)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1.5, 1.5, 13, 13);
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    p.setBrush(Qt::white);
    p.drawRect(box);
    QPen tick(QColor(0, 128, 0), 2);
    switch (picture) {
    case SelectionPicture::All:
        p.setPen(tick);
        p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(7, 11), QPointF(12, 4)}));
        break;
    case SelectionPicture::None:
        break;
    case SelectionPicture::Invert:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(13, 3), QPointF(13, 13)}));
        break;
    }
    return QIcon(pixmap);
}

QToolButton *selectionButton(QWidget *parent, const QString &name, const QString &hint, SelectionPicture picture)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(selectionIcon(picture));
    button->setAutoRaise(true);
    button->setFixedSize(28, 27);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame *panel(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    return frame;
}

int positionFrom(const QVariant &value, const char *what)
{
    bool ok = false;
    const int position = value.toInt(&ok);
    if (!ok)
        throw ModuleError(
            QStringLiteral("A %1 \"%2\" da pesquisa não é um número inteiro.").arg(QString::fromUtf8(what), value.toString()));
    return position;
}

}  // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QObject *owner)
    : LookupDialogBase(QStringLiteral("F_PesquisaGlobal7Report"), owner)
{
    gridView = new LookupGridColumns(cdsMain, viewColumns(), this);
    gridView->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    FormCreate();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report()
{
    destroyWindow();
}

void TF_PesquisaGlobal7Report::FormCreate()
{
    LimpaParametros();
}

void TF_PesquisaGlobal7Report::LimpaParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

void TF_PesquisaGlobal7Report::buildWidgets()
{
    createSharedControls(QStringLiteral("Pesquisa "), QSize(526, 380));
    LookupWindow *form = window();
    form->onCloseQuery = [this](LookupWindow::ModalResult result) { FormCloseQuery(result); };

    buildSearchBar();
    buildGrid(form);
    buildSelectionButtons(form);

    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(searchBar);
    layout->addWidget(grid, 1);
    layout->addWidget(pnlMultiplasSelecao);

    QWidget::setTabOrder(fieldList, operatorList);
    QWidget::setTabOrder(operatorList, Word_Search);
    QWidget::setTabOrder(Word_Search, chkAtivos);
    QWidget::setTabOrder(chkAtivos, chkInativos);
    QWidget::setTabOrder(chkInativos, RadioMaiuscula);
    QWidget::setTabOrder(RadioMaiuscula, grid);
    Word_Search->setFocus();
    fitColumnWidths();
}

void TF_PesquisaGlobal7Report::buildSearchBar()
{
    searchBar->setFixedHeight(57);
    searchCriteriaPanel = panel(searchBar, QStringLiteral("Panel4"));
    searchBoxPanel = panel(searchCriteriaPanel, QStringLiteral("Panel5"));
    searchBoxPanel->setFixedHeight(35);
    auto *search = new QHBoxLayout(searchBoxPanel);
    search->setContentsMargins(4, 4, 4, 2);
    search->addWidget(fieldList);
    search->addWidget(operatorList);
    search->addWidget(Word_Search);
    search->addStretch();
    pnlAtivo = panel(searchCriteriaPanel, QStringLiteral("pnlAtivo"));
    pnlAtivo->setFixedHeight(22);
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    auto *active = new QHBoxLayout(pnlAtivo);
    active->setContentsMargins(6, 0, 4, 0);
    active->addWidget(chkAtivos);
    active->addWidget(chkInativos);
    active->addStretch();
    // A change of state, by the user or by code, is the box's click.
    connect(chkAtivos, &QCheckBox::toggled, this, guardedHandler([this] { chkAtivosClick(); }));
    connect(chkInativos, &QCheckBox::toggled, this, guardedHandler([this] { chkInativosClick(); }));
    auto *left = new QVBoxLayout(searchCriteriaPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(searchBoxPanel);
    left->addWidget(pnlAtivo);
    left->addStretch();
    caseOptionsPanel = panel(searchBar, QStringLiteral("Panel3"));
    caseOptionsPanel->setFixedWidth(87);
    auto *cases = new QVBoxLayout(caseOptionsPanel);
    cases->setContentsMargins(2, 2, 2, 2);
    cases->setSpacing(0);
    cases->addWidget(RadioMaiuscula);
    cases->addWidget(RadioMinuscula);
    cases->addWidget(RadioIdentico);
    auto *bar = new QHBoxLayout(searchBar);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(0);
    bar->addWidget(searchCriteriaPanel, 1);
    bar->addWidget(caseOptionsPanel);
}

void TF_PesquisaGlobal7Report::buildGrid(QWidget *form)
{
    grid = new QTableView(form);
    grid->setObjectName(QStringLiteral("cxGrid1"));
    m_sorting = new QSortFilterProxyModel(grid);
    m_sorting->setSourceModel(gridView);
    m_sorting->setSortRole(Qt::EditRole);
    grid->setModel(m_sorting);
    grid->setItemDelegate(new CellDelegate(
        [this](const QModelIndex &index, QStyleOptionViewItem &option) { cxGrid1DBTableView1CustomDrawCell(index, option); },
        grid));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // Sorted by a title click only; until then the rows keep the statement's order.
    grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    grid->setSortingEnabled(true);
    connect(grid, &QTableView::doubleClicked, this, guardedHandler([this] { cxGrid1DBTableView1DblClick(); }));
    // Widths are fitted once per opening (fitColumnWidths); a search or a box click reloads the
    // rows but keeps the widths the user set. The header keeps its section sizes over a reset
    // because the view's column count never changes.
    connect(m_sorting, &QAbstractItemModel::modelReset, this, [this] { applyColumnVisibility(); });
    connect(gridView, &LookupGridColumns::columnVisibilityChanged, this, [this] { applyColumnVisibility(); });
    m_cursor = new GridCursorLink(grid, cdsMain);
    // Repaint the row colours when the focused row moves.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid->viewport(), qOverload<>(&QWidget::update));
}

void TF_PesquisaGlobal7Report::buildSelectionButtons(QWidget *form)
{
    pnlMultiplasSelecao = panel(form, QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    b_SelecionarTodos = selectionButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                        QStringLiteral("Selecionar Todos"), SelectionPicture::All);
    b_DesmarcarTodos = selectionButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"), QStringLiteral("Desmarcar Todos"),
                                       SelectionPicture::None);
    b_InverterSelecao = selectionButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                        QStringLiteral("Inverter Seleção"), SelectionPicture::Invert);
    auto *selection = new QHBoxLayout(pnlMultiplasSelecao);
    selection->setContentsMargins(2, 0, 2, 0);
    selection->setSpacing(0);
    selection->addWidget(b_SelecionarTodos);
    selection->addWidget(b_DesmarcarTodos);
    selection->addWidget(b_InverterSelecao);
    selection->addStretch();
    connect(b_SelecionarTodos, &QToolButton::clicked, this, guardedHandler([this] { b_SelecionarTodosClick(); }));
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, guardedHandler([this] { b_DesmarcarTodosClick(); }));
    connect(b_InverterSelecao, &QToolButton::clicked, this, guardedHandler([this] { b_InverterSelecaoClick(); }));
}

QWidget *TF_PesquisaGlobal7Report::resultGrid() const
{
    return grid;
}

int TF_PesquisaGlobal7Report::dataSetRow(int gridRow) const
{
    return m_cursor ? m_cursor->dataSetRow(gridRow) : -1;
}

int TF_PesquisaGlobal7Report::gridRow(int dataSetRow) const
{
    return m_cursor ? m_cursor->viewRow(dataSetRow) : -1;
}

bool TF_PesquisaGlobal7Report::activeFilterShown() const
{
    return pnlAtivo && !pnlAtivo->isHidden();
}

void TF_PesquisaGlobal7Report::applyColumnVisibility()
{
    if (!grid)
        return;
    for (int c = 0; c < gridView->columnCount(); ++c)
        grid->setColumnHidden(c, !gridView->column(c).visible);
}

void TF_PesquisaGlobal7Report::fitColumnWidths()
{
    if (!grid)
        return;
    applyColumnVisibility();
    QHeaderView *header = grid->horizontalHeader();
    if (m_autoColumnWidth) {
        header->setSectionResizeMode(QHeaderView::Stretch);
    } else {
        header->setSectionResizeMode(QHeaderView::Interactive);
        grid->resizeColumnsToContents();
    }
    for (int c = 0; c < gridView->columnCount(); ++c) {
        const LookupGridColumn &column = gridView->column(c);
        if (column.width > 0) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            header->resizeSection(c, column.width);
        } else if (!m_autoColumnWidth && header->sectionSize(c) < column.minWidth) {
            header->resizeSection(c, column.minWidth);
        }
    }
}

void TF_PesquisaGlobal7Report::MontaSQL()
{
    cdsMain->close();
    requireOracleNames(parametrosPesquisa.Sql);
    query.setSql(LookupStatement::wrapped(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T ")));
    cdsMain->open();
    requireOracleResultNames();
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open()
{
    // The dialog, and its data set with it, may be destroyed inside the modal loop (LibExit, or
    // its owner going): then nothing of it may be touched afterwards.
    const QPointer<TF_PesquisaGlobal7Report> alive(this);
    const auto closing = qScopeGuard([dataSet = QPointer<DataSet>(cdsMain)] {
        if (dataSet)
            dataSet->close();
    });

    LookupWindow::ModalResult result = LookupWindow::mrNone;
    const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
    bool opened = false;
    try {
        prepareOpening(multi);
        Tag = 1;
        result = window()->showModal();
        opened = true;
    } catch (const std::exception &e) {
        // Open never fails towards its caller: it returns nothing, and the reason goes to the log.
        qCWarning(R101Log::lookup, "a pesquisa de seleção múltipla não pôde ser aberta: %s", e.what());
    } catch (...) {
        qCWarning(R101Log::lookup, "a pesquisa de seleção múltipla não pôde ser aberta (falha de tipo desconhecido).");
    }
    if (!opened) {
        if (alive)
            LimpaParametros();
        return std::nullopt;
    }
    if (!alive || result != LookupWindow::mrOk)
        return std::nullopt;  // FormCloseQuery has reset the parameters

    const QStringList values = chosenValues(multi);
    LimpaParametros();
    return values;
}

void TF_PesquisaGlobal7Report::prepareOpening(bool multi)
{
    ensureWidgets();
    if (window()->isVisible())
        throw ModuleError(QStringLiteral("A janela de pesquisa já está aberta."));
    query.setConnection(mainConnection());

    pnlMultiplasSelecao->setVisible(multi);
    gridView->setColumnVisible(SelectionColumn, multi);

    TParametrosPesquisa &p = parametrosPesquisa;
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.contains(Ativo, Qt::CaseInsensitive))
        p.nomeCampoAtivo = Ativo;
    const bool activeFlag = !p.nomeCampoAtivo.isEmpty();
    pnlAtivo->setVisible(activeFlag);
    if (activeFlag)
        gridView->bindColumn(ActiveColumn, p.nomeCampoAtivo);

    MontaSQL();

    B_Localiza->show();
    searchBar->show();
    Pesquisar1->setEnabled(true);

    QStringList fields = bindResultColumns(multi, activeFlag);
    if (multi)
        LookupStatement::removeLastNamed(fields, Sel);
    const int defaultField = positionFrom(p.DefaultField, "posição do campo padrão") - 1;
    const int defaultOperator = positionFrom(p.DefaultOperator, "posição do operador padrão") - 1;
    fieldList->clear();
    fieldList->addItems(fields);
    fieldList->setCurrentIndex(defaultField >= 0 && defaultField < fields.size() ? defaultField : -1);
    operatorList->setCurrentIndex(defaultOperator >= 0 && defaultOperator < operatorList->count() ? defaultOperator : -1);
}

QStringList TF_PesquisaGlobal7Report::bindResultColumns(bool multi, bool activeFlag)
{
    QStringList fields;
    for (int i = 0; i < cdsMain->fieldCount(); ++i) {
        const QString name = cdsMain->field(i)->fieldName();
        fields << name;
        gridView->bindColumn(multi ? i : i + 1, name);
    }
    // The flag is compared with upper-cased names, so a name given in lower case stays.
    if (activeFlag)
        LookupStatement::removeLastNamed(fields, parametrosPesquisa.nomeCampoAtivo);

    const int n = int(fields.size());
    const int lastShown = multi ? n - 1 : n;
    for (int c = FirstDataColumn; c <= LastDataColumn; ++c)
        gridView->setColumnVisible(c, c <= lastShown);
    if (multi)
        gridView->setCaption(SelectionColumn, QString());
    m_autoColumnWidth = n <= 3;
    fitColumnWidths();
    return fields;
}

QStringList TF_PesquisaGlobal7Report::chosenValues(bool multi)
{
    QStringList values;
    try {
        const int valueField = multi ? ResultField + 1 : ResultField;
        auto valueOfRow = [&] {
            if (valueField < 0 || valueField >= cdsMain->fieldCount())
                throw ModuleError(
                    QStringLiteral("A posição %1 do campo de resultado está fora dos %2 campos do resultado da pesquisa.")
                        .arg(valueField)
                        .arg(cdsMain->fieldCount()));
            return cdsMain->field(valueField)->asString();
        };
        // An empty grid (nothing found, or no search run) gives no value: OK there chooses no row.
        if (!cdsMain->active() || cdsMain->isEmpty())
            return values;
        if (!multi) {
            values << valueOfRow();
        } else {
            cdsMain->first();
            if (cdsMain->recordCount() == 1) {
                values << valueOfRow();
            } else {
                const Field &sel = cdsMain->fieldByName(Sel);
                for (; !cdsMain->eof(); cdsMain->next()) {
                    if (!sel.isNull() && sel.asFloat() == 1.0)
                        values << valueOfRow();
                }
            }
        }
    } catch (const std::exception &e) {
        // The values gathered so far are still the caller's; the reason the rest are missing
        // goes to the log.
        qCWarning(R101Log::lookup, "a pesquisa de seleção múltipla devolve só os valores lidos até a falha: %s", e.what());
    } catch (...) {
        qCWarning(R101Log::lookup,
                  "a pesquisa de seleção múltipla devolve só os valores lidos até a falha (falha de tipo desconhecido).");
    }
    return values;
}

void TF_PesquisaGlobal7Report::FormShow()
{
    const QScopedValueRollback opening(m_opening, true);
    vAtualizandoCheck = false;
    // A change of state runs the box's click: a search without the row-count rule.
    chkAtivos->setChecked(true);
    chkInativos->setChecked(false);
    if (Tag == 1) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        grid->setFocus();
    }
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::FormCloseQuery(LookupWindow::ModalResult result)
{
    if (result != LookupWindow::mrOk)
        LimpaParametros();
}

void TF_PesquisaGlobal7Report::B_LocalizaClick()
{
    if (activeFilterShown() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        inform(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    // No field or operator chosen (the caller's default positions lie outside the lists): as in
    // the single-selection dialog, the search says what is missing and runs nothing. The
    // opening's search leaves the grid empty, so that no row the user never searched for is
    // listed, let alone returned; the boxes' searches of the opening stay silent, so the
    // opening says it once.
    const QString missing = missingSearchCriterion();
    if (!missing.isEmpty()) {
        if (m_opening)
            cdsMain->close();
        if (!(m_opening && vAtualizandoCheck))
            inform(missing);
        return;
    }
    if (!searchValueAccepted())
        return;
    MontaSQL();
    {
        AppServices::HourglassCursor hourglass;
        LookupStatement::Condition condition;
        QStringList lines = withSearchCondition(query.sql(), &condition);
        if (activeFilterShown()) {
            const QString &flag = parametrosPesquisa.nomeCampoAtivo;
            if (chkAtivos->isChecked() && !chkInativos->isChecked())
                lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 1 ");
            else if (chkInativos->isChecked() && !chkAtivos->isChecked())
                lines << QStringLiteral(" AND ") + flag + QStringLiteral(" = 0 ");
            else
                lines << QString();
        }
        reload(lines, &condition);
    }
    if (!vAtualizandoCheck)
        applyRowCountRule();
}

void TF_PesquisaGlobal7Report::runCheckSearch()
{
    const QScopedValueRollback updating(vAtualizandoCheck, true);
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::chkAtivosClick()
{
    runCheckSearch();
}

void TF_PesquisaGlobal7Report::chkInativosClick()
{
    runCheckSearch();
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick()
{
    if (!cdsMain->active() || cdsMain->isEmpty())
        return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        cdsMain->edit();
        cdsMain->fieldByName(Sel).setValue(1);
        cdsMain->post();
    }
    B_OKClick();
}

void TF_PesquisaGlobal7Report::setEverySelection(const std::function<int(double current)> &newValue)
{
    if (!cdsMain->active() || cdsMain->isEmpty())
        return;
    const DataSet::Bookmark bookmark = cdsMain->bookmark();
    // The rows in the order the grid shows them, taken before any change can re-sort them.
    QList<int> rows;
    for (int r = 0; r < m_sorting->rowCount(); ++r)
        rows << dataSetRow(r);
    Field &sel = cdsMain->fieldByName(Sel);
    // Tens of thousands of rows take seconds: the hourglass, then how far it got.
    BusyFeedback busy(
        QStringLiteral("Marcando %1 linhas...").arg(FormatSettings::global().formatFloat(QStringLiteral("#,0"), rows.size())),
        rows.size());
    qint64 done = 0;
    for (int row : std::as_const(rows)) {
        cdsMain->setRecNo(row);
        cdsMain->edit();
        sel.setValue(newValue(sel.asFloat()));  // null counts as 0
        cdsMain->post();
        busy.step(++done);
    }
    cdsMain->gotoBookmark(bookmark);
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick()
{
    setEverySelection([](double) { return 1; });
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick()
{
    setEverySelection([](double) { return 0; });
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick()
{
    setEverySelection([](double current) { return current == 0 ? 1 : 0; });
}

TF_PesquisaGlobal7Report::CellColours TF_PesquisaGlobal7Report::cellColours(bool focusedRow, const QString &activeText,
                                                                            bool activeFilterInUse)
{
    if (focusedRow)
        return {Qt::white, FocusedBackground};
    if (activeText == QLatin1String("1") || !activeFilterInUse)
        return {Qt::black, QColor()};
    return {Qt::red, QColor()};
}

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1CustomDrawCell(const QModelIndex &index, QStyleOptionViewItem &option)
{
    const bool focused = grid && grid->currentIndex().isValid() && grid->currentIndex().row() == index.row();
    const int row = dataSetRow(index.row());
    const CellColours colours = cellColours(focused, gridView->text(row, ActiveColumn), activeFilterShown());
    option.backgroundBrush = colours.background.isValid() ? QBrush(colours.background) : option.palette.base();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        option.palette.setColor(group, QPalette::Text, colours.text);
        option.palette.setColor(group, QPalette::HighlightedText, colours.text);
    }
}
