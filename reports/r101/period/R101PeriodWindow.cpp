#include "reports/r101/period/R101PeriodWindow.h"

#include "forms/DataLookupComboBox.h"
#include "forms/DateEdit.h"
#include "forms/SaveFileDialog.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/period/R101PeriodChart.h"
#include "reports/r101/R101LineList.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodOutput.h"
#include "reports/r101/period/R101PeriodTableModel.h"
#include "reports/r101/period/R101PeriodWorkbook.h"
#include "reports/r101/R101Statements.h"
#include "session/U_Global_Library.h"

#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QMenu>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>

namespace {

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

}  // namespace

TF_R101Periodo::TF_R101Periodo(double line, const QDate &lastDay, QWidget *parent)
    : TCF_Print_Form7(parent),
      m_linesQuery(Global_Library ? Global_Library->DBXConnection : nullptr),
      m_linesProvider(&m_linesQuery, QStringLiteral("dsp_LinhaProducaoPeriodo")),
      m_initialLine(line),
      m_initialLastDay(lastDay.isValid() ? lastDay : QDate::currentDate()),
      m_model(new R101PeriodTableModel(this)),
      m_seriesMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("F_R101Periodo"));
    setWindowTitle(QStringLiteral("R101 - Desclassificações por Período"));
    setClientSize(1000, 690);
    m_linesQuery.setSql(R101Statements::linhaProducao());
    m_lines.setObjectName(QStringLiteral("cds_LinhaProducaoPeriodo"));
    m_lines.setProvider(&m_linesProvider);

    buildParameters();
    buildChartAndTable();
    buildButtons();

    const QPair<QDate, QDate> period = R101PeriodOutput::defaultPeriod(m_initialLastDay);
    cxDateEditPrimeiroDia->setDate(period.first);
    cxDateEditUltimoDia->setDate(period.second);
}

// The line and the period, in a row above the chart; Enter and Tab go through them in order.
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
}

// The chart, the table of figures below it and the status line under both.
void TF_R101Periodo::buildChartAndTable()
{
    ChartView = new QChartView(this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setGeometry(8, 82, 984, 340);
    ChartView->setFocusPolicy(Qt::NoFocus);

    GridFiguras = new QTableView(this);
    GridFiguras->setObjectName(QStringLiteral("GridFiguras"));
    GridFiguras->setModel(m_model);
    GridFiguras->setGeometry(8, 428, 984, 232);
    GridFiguras->setSelectionMode(QAbstractItemView::SingleSelection);
    GridFiguras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridFiguras->verticalHeader()->hide();
    GridFiguras->verticalHeader()->setDefaultSectionSize(22);
    GridFiguras->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    GridFiguras->horizontalHeader()->setMinimumHeight(40);

    LabelSituacao = new QLabel(this);
    LabelSituacao->setObjectName(QStringLiteral("LabelSituacao"));
    LabelSituacao->setGeometry(8, 664, 984, 22);

    setTabOrder(DBLookupComboBoxLinha, cxDateEditPrimeiroDia);
    setTabOrder(cxDateEditPrimeiroDia, cxDateEditUltimoDia);
    setTabOrder(cxDateEditUltimoDia, GridFiguras);
}

// The window's own buttons follow "&Imprime", dressed as it.
void TF_R101Periodo::buildButtons()
{
    B_Visualiza->setToolTip(QStringLiteral("Ler de novo os números do período"));
    B_Imprime->setToolTip(QStringLiteral("Imprimir o gráfico e a tabela"));
    B_Pdf = addSpeedButtonAfter(B_Imprime, B_Imprime, QStringLiteral("B_Pdf"), QStringLiteral("P&DF"),
                                QStringLiteral("Salvar o gráfico e a tabela em PDF"));
    B_Planilha = addSpeedButtonAfter(B_Pdf, B_Imprime, QStringLiteral("B_Planilha"), QStringLiteral("&Planilha"),
                                     QStringLiteral("Salvar a tabela e o gráfico como planilha (XLSX)"));
    B_Series = addSpeedButtonAfter(B_Planilha, B_Imprime, QStringLiteral("B_Series"), QStringLiteral("Sé&ries"),
                                   QStringLiteral("Mostrar ou esconder as linhas do gráfico"));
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
    printReport = [](const R101PeriodFigures &figures, const QList<bool> &visible) { R101PeriodOutput::print(figures, visible); };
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

const R101PeriodFigures &TF_R101Periodo::figures() const
{
    return m_model->figures();
}

void TF_R101Periodo::showEvent(QShowEvent *event)
{
    TCF_Print_Form7::showEvent(event);
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        AppServices::guarded([this] { FormShow(); });
    }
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
        printReport(figures(), visibleSeries());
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
    m_model->setFigures(
        R101PeriodFigures::load(Global_Library ? Global_Library->DBXConnection : nullptr, chosenLine(), firstDay(), lastDay()));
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
    QChart *previous = ChartView->chart();
    ChartView->setChart(R101PeriodChart::build(figures()));
    delete previous;
    rebuildSeriesMenu();
    // Series hidden from the legend are unticked in "Sé&ries" too.
    for (QAbstractSeries *series : ChartView->chart()->series())
        connect(series, &QAbstractSeries::visibleChanged, this, [this] { syncSeriesMenu(); });
    GridFiguras->resizeColumnsToContents();
    const R101PeriodFigures &f = figures();
    LabelSituacao->setText(f.days.isEmpty()
                               ? QStringLiteral("Nenhum lote abatido nesta linha no período.")
                               : QStringLiteral("%1 dia(s) com lotes, %2 carcaça(s).")
                                     .arg(f.days.size())
                                     .arg(Field::formatValue(f.total().carcasses, DataType::Double, QStringLiteral("#,0"))));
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
    R101PeriodOutput::writePdf(figures(), path, visibleSeries());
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
    R101PeriodWorkbook::write(figures(), path);
    LabelSituacao->setText(QStringLiteral("Planilha gravada em %1").arg(QDir::toNativeSeparators(path)));
}
