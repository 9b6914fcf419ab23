#include "reports/r101/period/R101PeriodWindow.h"

#include "forms/DataLookupComboBox.h"
#include "forms/DateEdit.h"
#include "forms/SaveFileDialog.h"
#include "platform/core/FormatSettings.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/R101LineList.h"
#include "reports/r101/R101Statements.h"
#include "reports/r101/period/FrozenColumnTableView.h"
#include "reports/r101/period/R101AlertsTableModel.h"
#include "reports/r101/period/R101ControlPlot.h"
#include "reports/r101/period/R101PeriodChart.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodOutput.h"
#include "reports/r101/period/R101PeriodTableModel.h"
#include "reports/r101/period/R101PeriodWorkbook.h"
#include "session/U_Global_Library.h"

#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>

namespace {

// How faint charts of figures that no longer match the choices are drawn.
constexpr qreal kStaleOpacity = 0.25;

QLabel *rightLabel(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(geometry);
    return label;
}

// The module's date box, as on the report form: an impossible date is refused, never turned
// into another day.
TDateEdit *dateEdit(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *edit = new TDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

QChartView *chartView(QWidget *parent, const char *name)
{
    auto *view = new QChartView(parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setFocusPolicy(Qt::NoFocus);
    return view;
}

void dressTable(QTableView *table)
{
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(22);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
}

// Shows `chart` in `view`, deleting the chart it showed.
void replaceChart(QChartView *view, QChart *chart)
{
    QChart *previous = view->chart();
    view->setChart(chart);
    delete previous;
}

const R101PeriodGrouping kGroupings[] = {R101PeriodGrouping::Day, R101PeriodGrouping::Week, R101PeriodGrouping::Month};

}  // namespace

TF_R101Periodo::TF_R101Periodo(double line, const QDate &lastDay, QWidget *parent)
    : TCF_Print_Form7(parent),
      m_linesQuery(Global_Library ? Global_Library->DBXConnection : nullptr),
      m_linesProvider(&m_linesQuery, QStringLiteral("dsp_LinhaProducaoPeriodo")),
      m_initialLine(line),
      m_initialLastDay(lastDay.isValid() ? lastDay : QDate::currentDate()),
      m_model(new R101PeriodTableModel(this)),
      m_alertsModel(new R101AlertsTableModel(this)),
      m_seriesMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("F_R101Periodo"));
    setWindowTitle(QStringLiteral("R101 - Desclassificações por Período"));
    setClientSize(1000, 690);
    m_linesQuery.setSql(R101Statements::linhaProducao());
    m_lines.setObjectName(QStringLiteral("cds_LinhaProducaoPeriodo"));
    m_lines.setProvider(&m_linesProvider);

    buildParameters();
    PaginasPeriodo = new QTabWidget(this);
    PaginasPeriodo->setObjectName(QStringLiteral("PaginasPeriodo"));
    PaginasPeriodo->setGeometry(8, 80, 984, 582);
    buildTrendPage();
    buildControlPage();
    LabelSituacao = new QLabel(this);
    LabelSituacao->setObjectName(QStringLiteral("LabelSituacao"));
    LabelSituacao->setGeometry(8, 664, 984, 22);
    LabelDesatualizado = new QLabel(QStringLiteral("Desatualizado: pressione Visualiza"), this);
    LabelDesatualizado->setObjectName(QStringLiteral("LabelDesatualizado"));
    LabelDesatualizado->setAlignment(Qt::AlignCenter);
    LabelDesatualizado->setStyleSheet(QStringLiteral(
        "QLabel { background: #fff4c2; color: #5a4500; border: 1px solid #c9a227; padding: 8px 16px; font-weight: bold; }"));
    LabelDesatualizado->hide();
    buildButtons();

    setTabOrder(DBLookupComboBoxLinha, cxDateEditPrimeiroDia);
    setTabOrder(cxDateEditPrimeiroDia, cxDateEditUltimoDia);
    setTabOrder(cxDateEditUltimoDia, ComboBoxAgrupar);
    setTabOrder(ComboBoxAgrupar, PaginasPeriodo);
    setTabOrder(PaginasPeriodo, GridFiguras);
    setTabOrder(GridFiguras, ComboBoxColuna);
    setTabOrder(ComboBoxColuna, GridAlertas);

    const QPair<QDate, QDate> period = R101PeriodOutput::defaultPeriod(m_initialLastDay);
    cxDateEditPrimeiroDia->setDate(period.first);
    cxDateEditUltimoDia->setDate(period.second);
    setGrouping(R101PeriodRows::defaultFor(period.first, period.second));

    // A choice that no longer matches the figures on show greys them at once.
    connect(DBLookupComboBoxLinha, &QComboBox::currentIndexChanged, this, [this] { updateStaleMark(); });
    for (TDateEdit *box : {cxDateEditPrimeiroDia, cxDateEditUltimoDia}) {
        connect(box, &TDateEdit::dateChanged, this, [this] { updateStaleMark(); });
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this] { updateStaleMark(); });
    }
}

// The line, the period and the grouping, in a row above the views; Enter and Tab go through
// them in order.
void TF_R101Periodo::buildParameters()
{
    Label1 = rightLabel(this, "Label1", QStringLiteral("Linha Produção"), QRect(8, 50, 100, 23));
    DBLookupComboBoxLinha = new DataLookupComboBox(this);
    DBLookupComboBoxLinha->setObjectName(QStringLiteral("DBLookupComboBoxLinha"));
    DBLookupComboBoxLinha->setGeometry(116, 50, 340, 23);
    R101LineList::attach(DBLookupComboBoxLinha, &m_lines);
    Label2 = rightLabel(this, "Label2", QStringLiteral("Período de"), QRect(468, 50, 80, 23));
    cxDateEditPrimeiroDia = dateEdit(this, "cxDateEditPrimeiroDia", QRect(556, 50, 120, 23));
    Label3 = rightLabel(this, "Label3", QStringLiteral("a"), QRect(680, 50, 20, 23));
    cxDateEditUltimoDia = dateEdit(this, "cxDateEditUltimoDia", QRect(708, 50, 120, 23));
    LabelAgrupar = rightLabel(this, "LabelAgrupar", QStringLiteral("A&grupar por"), QRect(832, 50, 76, 23));
    ComboBoxAgrupar = new QComboBox(this);
    ComboBoxAgrupar->setObjectName(QStringLiteral("ComboBoxAgrupar"));
    ComboBoxAgrupar->setGeometry(912, 50, 80, 23);
    for (const R101PeriodGrouping g : kGroupings)
        ComboBoxAgrupar->addItem(R101PeriodRows::name(g), int(g));
    LabelAgrupar->setBuddy(ComboBoxAgrupar);
    // The operator's choice stays; until then, the grouping follows the period's length.
    connect(ComboBoxAgrupar, &QComboBox::activated, this, [this] { m_groupingChosen = true; });
    connect(ComboBoxAgrupar, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loaded)
            return;
        AppServices::guarded([this] {
            m_model->setGrouping(grouping());
            showTrend();
        });
    });
}

// "&Tendência": the chart above the table of figures.
void TF_R101Periodo::buildTrendPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PaginaTendencia"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    ChartView = chartView(page, "ChartView");
    GridFiguras = new FrozenColumnTableView(page);
    GridFiguras->setObjectName(QStringLiteral("GridFiguras"));
    dressTable(GridFiguras);
    GridFiguras->horizontalHeader()->setMinimumHeight(40);
    GridFiguras->setModel(m_model);
    layout->addWidget(ChartView, 3);
    layout->addWidget(GridFiguras, 2);
    PaginasPeriodo->addTab(page, QStringLiteral("&Tendência"));
}

// "Carta de &controle": the column, its chart with the baseline it is judged against, and the
// alerts of every column below.
void TF_R101Periodo::buildControlPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PaginaControle"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *choice = new QHBoxLayout;
    LabelColuna = new QLabel(QStringLiteral("C&oluna"), page);
    LabelColuna->setObjectName(QStringLiteral("LabelColuna"));
    ComboBoxColuna = new QComboBox(page);
    ComboBoxColuna->setObjectName(QStringLiteral("ComboBoxColuna"));
    ComboBoxColuna->setMinimumWidth(240);
    LabelColuna->setBuddy(ComboBoxColuna);
    LabelBase = new QLabel(page);
    LabelBase->setObjectName(QStringLiteral("LabelBase"));
    choice->addWidget(LabelColuna);
    choice->addWidget(ComboBoxColuna);
    choice->addSpacing(16);
    choice->addWidget(LabelBase, 1);
    layout->addLayout(choice);
    ChartControle = chartView(page, "ChartControle");
    layout->addWidget(ChartControle, 3);
    LabelAlertas = new QLabel(QStringLiteral("Alertas"), page);
    LabelAlertas->setObjectName(QStringLiteral("LabelAlertas"));
    layout->addWidget(LabelAlertas);
    GridAlertas = new QTableView(page);
    GridAlertas->setObjectName(QStringLiteral("GridAlertas"));
    dressTable(GridAlertas);
    GridAlertas->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridAlertas->setModel(m_alertsModel);
    GridAlertas->horizontalHeader()->setMinimumSectionSize(72);
    layout->addWidget(GridAlertas, 2);
    PaginasPeriodo->addTab(page, QStringLiteral("Carta de &controle"));

    // A column chosen in the list is drawn without the ring of an alert of another column.
    connect(ComboBoxColuna, &QComboBox::currentIndexChanged, this, [this](int column) {
        if (!m_loaded || column < 0)
            return;
        m_markedDay = QDate();
        AppServices::guarded([this, column] { showControl(column); });
    });
    // A click on an alert (again after another column was chosen, too), or the keys moving
    // through the table, show its column and day.
    connect(GridAlertas->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        if (current.isValid())
            AppServices::guarded([this, row = current.row()] { showAlert(row); });
    });
    connect(GridAlertas, &QTableView::clicked, this,
            [this](const QModelIndex &index) { AppServices::guarded([this, row = index.row()] { showAlert(row); }); });
}

// The window's own buttons follow "&Imprime", dressed as it.
void TF_R101Periodo::buildButtons()
{
    B_Visualiza->setToolTip(QStringLiteral("Ler de novo os números do período"));
    B_Imprime->setToolTip(QStringLiteral("Imprimir os gráficos e as tabelas"));
    B_Pdf = addSpeedButtonAfter(B_Imprime, B_Imprime, QStringLiteral("B_Pdf"), QStringLiteral("P&DF"),
                                QStringLiteral("Salvar os gráficos e as tabelas em PDF"));
    B_Planilha = addSpeedButtonAfter(B_Pdf, B_Imprime, QStringLiteral("B_Planilha"), QStringLiteral("&Planilha"),
                                     QStringLiteral("Salvar as tabelas e os gráficos como planilha (XLSX)"));
    B_Series = addSpeedButtonAfter(B_Planilha, B_Imprime, QStringLiteral("B_Series"), QStringLiteral("Sé&ries"),
                                   QStringLiteral("Mostrar ou esconder as linhas do gráfico de tendência"));
    // The menu opens as the button is pressed, by the mouse or by Alt+R.
    B_Series->setMenu(m_seriesMenu);
    B_Series->setPopupMode(QToolButton::InstantPopup);

    // "&Imprime" runs the same handler as "&Visualiza"; the sender tells them apart.
    B_Imprime->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    B_Pdf->OnClick = [this](QObject *) { B_PdfClick(); };
    B_Planilha->OnClick = [this](QObject *) { B_PlanilhaClick(); };
    chooseSavePath = [](QWidget *parent, const QString &proposed, const QString &filter) {
        return SaveFileDialog::ask(parent, QStringLiteral("Salvar"), proposed, filter);
    };
    printReport = [](const R101PeriodFigures &figures, const QList<bool> &visible, R101PeriodGrouping grouping) {
        R101PeriodOutput::print(figures, visible, grouping);
    };
}

TF_R101Periodo::~TF_R101Periodo() = default;

double TF_R101Periodo::chosenLine() const
{
    const QVariant key = DBLookupComboBoxLinha->keyValue();
    return key.isNull() ? 0.0 : key.toDouble();
}

QDate TF_R101Periodo::firstDay() const
{
    return cxDateEditPrimeiroDia->date();
}

QDate TF_R101Periodo::lastDay() const
{
    return cxDateEditUltimoDia->date();
}

R101PeriodGrouping TF_R101Periodo::grouping() const
{
    return R101PeriodGrouping(ComboBoxAgrupar->currentData().toInt());
}

void TF_R101Periodo::setGrouping(R101PeriodGrouping grouping)
{
    ComboBoxAgrupar->setCurrentIndex(ComboBoxAgrupar->findData(int(grouping)));
}

const R101PeriodFigures &TF_R101Periodo::figures() const
{
    return m_model->figures();
}

int TF_R101Periodo::controlColumn() const
{
    return ComboBoxColuna->currentIndex();
}

void TF_R101Periodo::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        AppServices::guarded([this] { FormShow(); });
    }
}

void TF_R101Periodo::resizeEvent(QResizeEvent *event)
{
    TCF_Print_Form7::resizeEvent(event);
    placeStaleMark();
}

void TF_R101Periodo::FormShow()
{
    m_lines.open();
    DBLookupComboBoxLinha->setKeyValue(m_initialLine);
    if (DBLookupComboBoxLinha->keyValue().isNull() && !m_lines.isEmpty()) {
        m_lines.first();
        DBLookupComboBoxLinha->setKeyValue(m_lines.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asFloat());
    }
    // The window opens on the figures of its first choices; the focus stays on the line.
    B_VisualizaClick(B_Visualiza);
}

void TF_R101Periodo::B_VisualizaClick(QObject *Sender)
{
    TCF_Print_Form7::B_VisualizaClick(Sender);
    if (!takeTypedDates())
        return;
    if (Sender == B_Imprime) {
        ensureChosenFigures();
        printReport(figures(), visibleSeries(), grouping());
        return;
    }
    loadChosenFigures();
}

// What is typed in the date boxes is read (a press of "&Visualiza" or "&Imprime" has done so
// already, taking the focus; "P&DF" and "&Planilha" leave it where it was). False when a box
// has just refused its text: the operator is told why, and nothing runs for a date that was
// not the one typed.
bool TF_R101Periodo::takeTypedDates()
{
    bool taken = true;
    for (TDateEdit *box : {cxDateEditPrimeiroDia, cxDateEditUltimoDia}) {
        const bool refused = box->takeRefusal();
        taken = box->commit() && !refused && taken;
    }
    return taken;
}

bool TF_R101Periodo::showsChosenFigures() const
{
    const R101PeriodFigures &f = figures();
    return m_loaded && f.line == chosenLine() && f.first == firstDay() && f.last == lastDay();
}

void TF_R101Periodo::loadChosenFigures()
{
    const AppServices::HourglassCursor busy;
    R101PeriodFigures loaded =
        R101PeriodFigures::load(Global_Library ? Global_Library->DBXConnection : nullptr, chosenLine(), firstDay(), lastDay());
    if (!m_groupingChosen) {
        const QSignalBlocker quiet(ComboBoxAgrupar);
        setGrouping(R101PeriodRows::defaultFor(loaded.first, loaded.last));
    }
    m_model->setFigures(loaded, grouping());
    m_loaded = true;
    showFigures();
}

// An output is of the line and period chosen: figures of other choices are read again first
// (and a period that cannot be read stops the output with its reason).
void TF_R101Periodo::ensureChosenFigures()
{
    if (!showsChosenFigures())
        loadChosenFigures();
}

void TF_R101Periodo::showFigures()
{
    showTrend();
    const R101PeriodFigures &f = figures();
    m_control = R101ControlChart::of(f);
    m_alertsModel->setChart(m_control);
    GridAlertas->resizeColumnsToContents();
    LabelBase->setText(QStringLiteral("%1 (%2 dia(s) com carcaças)").arg(m_control.baseText()).arg(m_control.baseDays));
    // The column drawn stays when it has alerts in the new figures too, or when no column has
    // any; otherwise the first column with alerts is drawn.
    const QString drawn = ComboBoxColuna->currentText();
    {
        const QSignalBlocker quiet(ComboBoxColuna);
        ComboBoxColuna->clear();
        for (const R101ControlColumn &column : m_control.columns)
            ComboBoxColuna->addItem(column.caption);
        const QList<int> alerting = m_control.columnsWithAlerts();
        const int kept = ComboBoxColuna->findText(drawn);
        const bool keep = kept >= 0 && (alerting.isEmpty() || alerting.contains(kept));
        ComboBoxColuna->setCurrentIndex(keep ? kept : !alerting.isEmpty() ? alerting.first() : 0);
    }
    m_markedDay = QDate();
    showControl(ComboBoxColuna->currentIndex());

    QString situation = f.days.isEmpty()
        ? QStringLiteral("Nenhum lote abatido nesta linha no período.")
        : QStringLiteral("%1 dia(s) com lotes, %2 carcaça(s).")
              .arg(f.days.size())
              .arg(Field::formatValue(f.total().carcasses, DataType::Double, QStringLiteral("#,0")));
    if (!f.days.isEmpty())
        situation += m_control.alerts.isEmpty()
            ? QStringLiteral(" Nenhum alerta no período.")
            : QStringLiteral(" %1 alerta(s) nas cartas de controle.").arg(m_control.alerts.size());
    LabelSituacao->setText(situation);
    updateStaleMark();
}

// The trend chart of the figures by the chosen grouping; the series the operator hid stay
// hidden.
void TF_R101Periodo::showTrend()
{
    replaceChart(ChartView, R101PeriodChart::build(figures(), grouping()));
    QChart *chart = ChartView->chart();
    const QList<R101PeriodColumn> &columns = figures().columns;
    for (int c = 0; c < columns.size(); ++c)
        if (m_hiddenSeries.contains(columns.at(c).caption))
            R101PeriodChart::setSeriesVisible(chart, c, false);
    rebuildSeriesMenu();
    // Series hidden from the legend are unticked in "Sé&ries" and remembered too.
    const QList<QAbstractSeries *> series = chart->series();
    for (int c = 0; c < series.size(); ++c) {
        connect(series.at(c), &QAbstractSeries::visibleChanged, this, [this, c, caption = columns.value(c).caption] {
            if (R101PeriodChart::isSeriesVisible(ChartView->chart(), c))
                m_hiddenSeries.remove(caption);
            else
                m_hiddenSeries.insert(caption);
            syncSeriesMenu();
        });
    }
    GridFiguras->resizeColumnsToContents();
    chart->setOpacity(m_stale ? kStaleOpacity : 1.0);
}

void TF_R101Periodo::showControl(int column)
{
    replaceChart(ChartControle, R101ControlPlot::build(figures(), m_control, column, m_markedDay));
    ChartControle->chart()->setOpacity(m_stale ? kStaleOpacity : 1.0);
}

void TF_R101Periodo::showAlert(int row)
{
    if (row < 0 || row >= m_control.alerts.size())
        return;
    const R101Alert &alert = m_control.alerts.at(row);
    if (alert.day == m_markedDay && alert.column == ComboBoxColuna->currentIndex())
        return;  // on show already
    m_markedDay = alert.day;
    if (ComboBoxColuna->currentIndex() != alert.column) {
        const QSignalBlocker quiet(ComboBoxColuna);
        ComboBoxColuna->setCurrentIndex(alert.column);
    }
    showControl(alert.column);
    LabelSituacao->setText(QStringLiteral("%1: %2 em %3, regra %4.")
                               .arg(QStringLiteral("Alerta"), m_control.columns.value(alert.column).caption,
                                    FormatSettings::global().formatDate(alert.day), R101ControlChart::ruleName(alert.rule)));
}

void TF_R101Periodo::rebuildSeriesMenu()
{
    m_seriesMenu->clear();
    const QChart *chart = ChartView->chart();
    for (int c = 0; c < figures().columns.size(); ++c) {
        QAction *action = m_seriesMenu->addAction(figures().columns.at(c).caption);
        action->setCheckable(true);
        action->setChecked(R101PeriodChart::isSeriesVisible(chart, c));
        connect(action, &QAction::toggled, this, [this, c](bool checked) { setSeriesVisible(c, checked); });
    }
    B_Series->setEnabled(!figures().columns.isEmpty());
}

void TF_R101Periodo::syncSeriesMenu()
{
    const QList<QAction *> actions = m_seriesMenu->actions();
    for (int c = 0; c < actions.size(); ++c) {
        const QSignalBlocker quiet(actions.at(c));
        actions.at(c)->setChecked(R101PeriodChart::isSeriesVisible(ChartView->chart(), c));
    }
}

QList<bool> TF_R101Periodo::visibleSeries() const
{
    return R101PeriodChart::visibleSeries(ChartView->chart());
}

void TF_R101Periodo::setSeriesVisible(int column, bool visible)
{
    R101PeriodChart::setSeriesVisible(ChartView->chart(), column, visible);
}

// The figures on show are greyed under a note while the line or a date typed differs from
// theirs; "&Visualiza" (or putting the choices back) clears it.
void TF_R101Periodo::updateStaleMark()
{
    const FormatSettings &fs = FormatSettings::global();
    const R101PeriodFigures &f = figures();
    const bool stale = m_loaded
        && (chosenLine() != f.line || cxDateEditPrimeiroDia->lineEdit()->text() != fs.formatDate(f.first)
            || cxDateEditUltimoDia->lineEdit()->text() != fs.formatDate(f.last));
    m_stale = stale;
    for (QChartView *view : {ChartView, ChartControle})
        if (view->chart())
            view->chart()->setOpacity(stale ? kStaleOpacity : 1.0);
    for (QTableView *table : {static_cast<QTableView *>(GridFiguras), GridAlertas})
        table->setEnabled(!stale);
    LabelDesatualizado->setVisible(stale);
    placeStaleMark();
}

void TF_R101Periodo::placeStaleMark()
{
    if (!LabelDesatualizado || !PaginasPeriodo)
        return;
    LabelDesatualizado->adjustSize();
    const QRect area = PaginasPeriodo->geometry();
    LabelDesatualizado->move(area.center() - QPoint(LabelDesatualizado->width() / 2, LabelDesatualizado->height() / 2));
    LabelDesatualizado->raise();
}

QString TF_R101Periodo::proposedPath(const QString &suffix) const
{
    const R101PeriodFigures &f = figures();
    return R101PeriodOutput::proposedPath(R101PeriodOutput::defaultFolder(), f.line, f.first, f.last, suffix);
}

void TF_R101Periodo::B_PdfClick()
{
    if (!takeTypedDates())
        return;
    ensureChosenFigures();
    const QString path = chooseSavePath
        ? chooseSavePath(this, proposedPath(QStringLiteral("pdf")), QStringLiteral("Arquivos PDF (*.pdf)"))
        : QString();
    if (path.isEmpty())
        return;
    const AppServices::HourglassCursor busy;
    R101PeriodOutput::writePdf(figures(), path, visibleSeries(), grouping());
    LabelSituacao->setText(QStringLiteral("PDF gravado em %1").arg(QDir::toNativeSeparators(path)));
}

void TF_R101Periodo::B_PlanilhaClick()
{
    if (!takeTypedDates())
        return;
    ensureChosenFigures();
    const QString path = chooseSavePath
        ? chooseSavePath(this, proposedPath(QStringLiteral("xlsx")), QStringLiteral("Planilhas do Excel (*.xlsx)"))
        : QString();
    if (path.isEmpty())
        return;
    const AppServices::HourglassCursor busy;
    R101PeriodWorkbook::write(figures(), path, grouping());
    LabelSituacao->setText(QStringLiteral("Planilha gravada em %1").arg(QDir::toNativeSeparators(path)));
}
