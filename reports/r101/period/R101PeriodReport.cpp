#include "reports/r101/period/R101PeriodReport.h"

#include "platform/data/DataSet.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportTextItems.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/period/R101ControlPlot.h"
#include "reports/r101/period/R101PeriodChart.h"

#include <QFont>

#include <QHash>

#include <algorithm>

namespace {

const QColor kGrey(238, 238, 238);
constexpr double kPrintableWidth = 284.3;
// The table: four fixed columns, then a quantity and a rate per downgrade column.
constexpr double kDayWidth = 17.0;
constexpr double kLotsWidth = 10.0;
constexpr double kReceivedWidth = 15.0;
constexpr double kCarcassesWidth = 15.0;
constexpr double kFixedWidth = kDayWidth + kLotsWidth + kReceivedWidth + kCarcassesWidth;
constexpr double kWidestPair = 28.0;
constexpr double kCaptionTop = 21.0;
constexpr double kCaptionHeight = 7.0;
constexpr double kSubCaptionHeight = 4.5;
constexpr double kRowHeight = 4.763;
constexpr double kTextTop = 0.794;
constexpr double kTextHeight = 3.2;
// A section's title (a control chart's page, "Alertas") and the room under it.
constexpr double kSectionHeight = 7.0;
// The alerts' table: its columns' left edges and widths.
struct AlertColumn {
    const char *caption;
    const char *field;
    double x;
    double width;
    Qt::Alignment alignment;
};
const AlertColumn kAlertColumns[] = {
    {"Dia", "A_DIA", 0, 20, Qt::AlignHCenter},   {"Coluna", "A_COLUNA", 20, 60, Qt::AlignLeft},
    {"Qtde", "A_QTDE", 80, 18, Qt::AlignRight},  {"Carcaças", "A_CARCACAS", 98, 20, Qt::AlignRight},
    {"Taxa", "A_TAXA", 118, 18, Qt::AlignRight}, {"LC", "A_LC", 136, 18, Qt::AlignRight},
    {"LSC", "A_LSC", 154, 18, Qt::AlignRight},   {"Regra", "A_REGRA", 172, 16, Qt::AlignHCenter},
};
// The control charts are drawn finer than the screen, coarser than the trend: they are many.
constexpr int kControlChartDpi = 150;

const QString kCount = QStringLiteral("#,0.0;-#,0.0");
const QString kRate = QStringLiteral("#,0.00;-#,0.00");
const QString kWhole = QStringLiteral("#,0;-#,0");

QFont arial(double points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// Places the items of one band, naming them after the band and a running number.
class BandBuilder {
public:
    BandBuilder(ReportBand *band, const QString &prefix) : m_band(band), m_prefix(prefix) {}

    ReportShape *frame(double x, double y, double w, double h, bool grey = false)
    {
        auto *s = new ReportShape(m_band, nextName());
        s->setGeometryMm(x, y, w, h);
        if (grey)
            s->setFillColor(kGrey);
        return s;
    }
    template <class T>
    T *text(double x, double y, double w, double h, const QFont &font, Qt::Alignment alignment)
    {
        auto *t = new T(m_band, nextName());
        t->setGeometryMm(x, y, w, h);
        t->setFont(font);
        t->setAlignment(alignment);
        return t;
    }
    ReportLabel *label(const QString &caption, double x, double y, double w, double h, const QFont &font,
                       Qt::Alignment alignment = Qt::AlignLeft)
    {
        auto *l = text<ReportLabel>(x, y, w, h, font, alignment);
        l->setText(caption);
        return l;
    }
    // A framed cell of the table with a text that stays inside the frame.
    ReportLabel *captionCell(const QString &caption, double x, double y, double w, double h, bool grey = false)
    {
        ReportShape *f = frame(x, y, w, h, grey);
        ReportLabel *l = label(caption, x, y + (h - kTextHeight) / 2, w, kTextHeight, arial(7, true), Qt::AlignHCenter);
        l->setCell(f);
        return l;
    }
    ReportDataText *fieldCell(const QString &field, const QString &format, double x, double w,
                              Qt::Alignment alignment = Qt::AlignRight, bool bold = false, double y = 0)
    {
        frame(x, y, w, kRowHeight);
        auto *t = text<ReportDataText>(x + 0.8, y + kTextTop, w - 1.6, kTextHeight, arial(7, bold), alignment);
        t->setFieldName(field);
        t->setDisplayFormat(format);
        return t;
    }
    ReportDataText *dataText(const QString &field, double x, double y, double w, double h, const QFont &font,
                             Qt::Alignment alignment = Qt::AlignLeft)
    {
        auto *t = text<ReportDataText>(x, y, w, h, font, alignment);
        t->setFieldName(field);
        return t;
    }

private:
    QString nextName() { return QStringLiteral("%1%2").arg(m_prefix).arg(++m_count); }

    ReportBand *m_band;
    QString m_prefix;
    int m_count = 0;
};

// Left edges and widths of the table's columns: the four fixed ones, then a quantity and a rate
// per downgrade column, sharing what is left of the page's width.
struct Columns {
    explicit Columns(int downgrade)
    {
        const double pair = downgrade > 0 ? std::min(kWidestPair, (kPrintableWidth - kFixedWidth) / downgrade) : 0.0;
        quantityWidth = pair * 0.5;
        rateWidth = pair - quantityWidth;
        for (int c = 0; c < downgrade; ++c)
            pairX << kFixedWidth + c * pair;
    }
    QList<double> pairX;
    double quantityWidth = 0;
    double rateWidth = 0;
};

// The items a band gained since `start`: the items of one kind of row.
QList<ReportItem *> itemsSince(ReportBand *band, qsizetype start)
{
    return band->items().mid(start);
}

QString formatted(const QVariant &value, const QString &mask)
{
    return Field::formatValue(value, DataType::Double, mask);
}

// Title block: title, line, period, establishment and "R101", as on the daily report.
void buildTitle(BandBuilder &h, const R101PeriodFigures &figures)
{
    const FormatSettings &fs = FormatSettings::global();
    h.label(QStringLiteral("Resumo Desclassificações Rastreabilidade - Período"), 100, 1.5, kPrintableWidth - 100, 5.821,
            arial(14, true), Qt::AlignRight);
    h.frame(0, 9.0, kPrintableWidth, 9.79);
    h.label(QStringLiteral("Linha Produção:"), 2, 10.3, 24, 3.5, arial(8, true), Qt::AlignRight);
    h.label(figures.lineCaption, 27.5, 10.3, 120, 3.5, arial(8));
    h.label(QStringLiteral("Período:"), 2, 14.3, 24, 3.5, arial(8, true), Qt::AlignRight);
    h.label(QStringLiteral("%1 a %2").arg(fs.formatDate(figures.first), fs.formatDate(figures.last)), 27.5, 14.3, 60, 3.5,
            arial(8));
    ReportLabel *sif = h.label(figures.sif, 270.934 - 120, 13.8, 120, 3.5, arial(8, false, true), Qt::AlignRight);
    sif->setAutoSize(true);
    h.frame(272.257, 10.7, 11.113, 6.35, true)->setBorder(false);
    h.label(QStringLiteral("R101"), 272.257, 11.9, 11.113, 4.5, arial(11, true), Qt::AlignHCenter);
}

// The table's caption rows, on every page of the table; returns their items, which move as
// pages print.
QList<ReportItem *> buildTableCaptions(BandBuilder &h, ReportBand *header, const R101PeriodFigures &figures,
                                       const Columns &columns, R101PeriodGrouping grouping)
{
    const qsizetype first = header->items().size();
    const double tall = kCaptionHeight + kSubCaptionHeight;
    double x = 0;
    for (const auto &[caption, width] :
         {std::pair{R101PeriodRows::caption(grouping), kDayWidth}, std::pair{QStringLiteral("Lotes"), kLotsWidth},
          std::pair{QStringLiteral("Recebidos"), kReceivedWidth}, std::pair{QStringLiteral("Carcaças"), kCarcassesWidth}}) {
        h.captionCell(caption, x, kCaptionTop, width, tall);
        x += width;
    }
    for (int c = 0; c < figures.columns.size(); ++c) {
        const double left = columns.pairX.at(c);
        h.captionCell(figures.columns.at(c).caption, left, kCaptionTop, columns.quantityWidth + columns.rateWidth,
                      kCaptionHeight);
        h.captionCell(QStringLiteral("Qtde"), left, kCaptionTop + kCaptionHeight, columns.quantityWidth, kSubCaptionHeight, true);
        h.captionCell(QStringLiteral("% carc."), left + columns.quantityWidth, kCaptionTop + kCaptionHeight, columns.rateWidth,
                      kSubCaptionHeight, true);
    }
    return itemsSince(header, first);
}

// The captions of an alerts' table at `top`; returns their items.
QList<ReportItem *> buildAlertCaptions(BandBuilder &b, ReportBand *band, double top)
{
    const qsizetype first = band->items().size();
    for (const AlertColumn &column : kAlertColumns)
        b.captionCell(QString::fromUtf8(column.caption), column.x, top, column.width, kCaptionHeight, true);
    return itemsSince(band, first);
}

// A table row: the day (or week, month), lots, received head, carcasses, and each column's pair;
// in bold for the period's totals.
QList<ReportItem *> buildTableRow(BandBuilder &d, ReportBand *detail, const Columns &columns, bool totals)
{
    const qsizetype first = detail->items().size();
    d.fieldCell(QStringLiteral("ROTULO"), QString(), 0, kDayWidth, Qt::AlignHCenter, totals);
    d.fieldCell(QStringLiteral("LOTES"), kWhole, kDayWidth, kLotsWidth, Qt::AlignRight, totals);
    d.fieldCell(QStringLiteral("RECEBIDOS"), kWhole, kDayWidth + kLotsWidth, kReceivedWidth, Qt::AlignRight, totals);
    d.fieldCell(QStringLiteral("CARCACAS"), kWhole, kDayWidth + kLotsWidth + kReceivedWidth, kCarcassesWidth, Qt::AlignRight,
                totals);
    for (int c = 0; c < columns.pairX.size(); ++c) {
        d.fieldCell(R101PeriodReport::quantityField(c), kCount, columns.pairX.at(c), columns.quantityWidth, Qt::AlignRight,
                    totals);
        d.fieldCell(R101PeriodReport::rateField(c), kRate, columns.pairX.at(c) + columns.quantityWidth, columns.rateWidth,
                    Qt::AlignRight, totals);
    }
    return itemsSince(detail, first);
}

// An alert's row; its rule in the rule's colour (set as each row prints).
QList<ReportItem *> buildAlertRow(BandBuilder &d, ReportBand *detail, ReportDataText **rule)
{
    const qsizetype first = detail->items().size();
    for (const AlertColumn &column : kAlertColumns) {
        ReportDataText *t = d.fieldCell(QString::fromLatin1(column.field), QString(), column.x, column.width, column.alignment,
                                        qstrcmp(column.field, "A_REGRA") == 0);
        if (qstrcmp(column.field, "A_REGRA") == 0)
            *rule = t;
    }
    return itemsSince(detail, first);
}

// Footer: emission and page, as on the daily report.
void buildFooter(ReportBand *footer)
{
    footer->setHeightMm(4.233);
    auto *rule = new ReportLine(footer, QStringLiteral("rodapeLinha"));
    rule->setGeometryMm(0, 0, kPrintableWidth, 0.5);
    BandBuilder f(footer, QStringLiteral("rodape"));
    f.label(QStringLiteral("Emissão:"), 213.255, 0.265, 16, 3.7, arial(10));
    f.text<ReportSystemVariable>(229.659, 0.265, 33.867, 3.7, arial(10), Qt::AlignLeft)
        ->setVariable(ReportSystemVariable::PrintDateTime);
    f.label(QStringLiteral("Pag.:"), 265.642, 0.265, 9.5, 3.7, arial(10));
    f.text<ReportSystemVariable>(275.167, 0.265, 8.202, 3.7, arial(10), Qt::AlignRight)
        ->setVariable(ReportSystemVariable::PageNumber);
}

QStringList fieldNames(int columns)
{
    QStringList fields = {QStringLiteral("TIPO"), QStringLiteral("ROTULO"), QStringLiteral("LOTES"), QStringLiteral("RECEBIDOS"),
                          QStringLiteral("CARCACAS")};
    for (int c = 0; c < columns; ++c)
        fields << R101PeriodReport::quantityField(c) << R101PeriodReport::rateField(c);
    fields << QStringLiteral("SECAO") << QStringLiteral("CARTA");
    for (const AlertColumn &column : kAlertColumns)
        fields << QString::fromLatin1(column.field);
    return fields;
}

}  // namespace

R101PeriodReport::R101PeriodReport(const R101PeriodFigures &periodFigures, const QList<bool> &visibleSeries,
                                   R101PeriodGrouping periodGrouping)
    : figures(periodFigures),
      grouping(periodGrouping),
      control(R101ControlChart::of(periodFigures))
{
    fillRows();
    build(visibleSeries);
}

void R101PeriodReport::fillRows()
{
    const QStringList fields = fieldNames(int(figures.columns.size()));
    rows.setFieldNames(fields);
    auto row = [&](RowKind kind) {
        QVariantList values(fields.size());
        values[0] = int(kind);
        return values;
    };
    auto set = [&](QVariantList &values, const QString &field, const QVariant &value) { values[fields.indexOf(field)] = value; };
    auto tableRow = [&](RowKind kind, const QString &label, const R101PeriodDay &sums) {
        QVariantList values = row(kind);
        set(values, QStringLiteral("ROTULO"), label);
        set(values, QStringLiteral("LOTES"), sums.lots);
        set(values, QStringLiteral("RECEBIDOS"), sums.received);
        set(values, QStringLiteral("CARCACAS"), sums.carcasses);
        for (int c = 0; c < figures.columns.size(); ++c) {
            const std::optional<double> rate = R101PeriodFigures::rate(sums.figures.value(c), sums.carcasses);
            set(values, quantityField(c), sums.figures.value(c));
            set(values, rateField(c), rate ? QVariant(*rate) : QVariant());
        }
        rows.addRow(values);
    };
    auto alertRow = [&](const R101Alert &a) {
        QVariantList values = row(AlertRow);
        set(values, QStringLiteral("A_DIA"), FormatSettings::global().formatDate(a.day));
        set(values, QStringLiteral("A_COLUNA"), control.columns.value(a.column).caption);
        set(values, QStringLiteral("A_QTDE"), formatted(a.figure, kCount));
        set(values, QStringLiteral("A_CARCACAS"), formatted(a.carcasses, kWhole));
        set(values, QStringLiteral("A_TAXA"), formatted(R101ControlChart::per100(a.rate), kRate));
        set(values, QStringLiteral("A_LC"), formatted(R101ControlChart::per100(a.centre), kRate));
        set(values, QStringLiteral("A_LSC"), formatted(R101ControlChart::per100(a.upper), kRate));
        set(values, QStringLiteral("A_REGRA"), R101ControlChart::ruleName(a.rule));
        rows.addRow(values);
    };

    if (figures.days.isEmpty()) {
        rows.addRow(row(NoLots));
    } else {
        for (const R101PeriodRow &r : R101PeriodRows::of(figures, grouping))
            tableRow(TableRow, R101PeriodRows::label(r, grouping), r.sums);
        tableRow(TotalRow, QStringLiteral("Período"), figures.total());
    }

    if (control.alerts.isEmpty()) {
        QVariantList values = row(NoAlerts);
        set(values, QStringLiteral("SECAO"), QStringLiteral("Cartas de controle - %1").arg(control.baseText()));
        rows.addRow(values);
        return;
    }
    // A page per column with alerts: its chart, then its alerts.
    for (const int c : control.columnsWithAlerts()) {
        QVariantList values = row(ControlPage);
        set(values, QStringLiteral("SECAO"),
            QStringLiteral("Carta de controle - %1 - %2").arg(control.columns.at(c).caption, control.baseText()));
        set(values, QStringLiteral("CARTA"), int(m_controlCharts.size()));
        m_controlCharts << R101ControlPlot::render(figures, control, c, QSizeF(kPrintableWidth, ControlChartHeightMm),
                                                   kControlChartDpi);
        rows.addRow(values);
        for (const R101Alert &a : control.alerts)
            if (a.column == c)
                alertRow(a);
    }
    QVariantList values = row(AlertsPage);
    set(values, QStringLiteral("SECAO"), QStringLiteral("Alertas - %1").arg(control.baseText()));
    rows.addRow(values);
    for (const R101Alert &a : control.alerts)
        alertRow(a);
}

R101PeriodReport::RowKind R101PeriodReport::currentKind() const
{
    return RowKind(rows.value(QStringLiteral("TIPO")).toInt());
}

void R101PeriodReport::build(const QList<bool> &visibleSeries)
{
    report.setObjectName(QStringLiteral("R101 - Resumo Desclassificações Rastreabilidade - Período"));
    report.setPaperSize(Report::PaperA4);
    report.setOrientation(QPageLayout::Landscape);
    report.setMarginsMm(QMarginsF(6.35, 6.35, 6.35, 6.35));
    report.setPipeline(&rows);
    report.setShowPrintDialog(true);
    report.setAllowPrintToFile(true);
    const Columns columns(int(figures.columns.size()));

    ReportBand *header = report.headerBand();
    BandBuilder h(header, QStringLiteral("cabecalho"));
    buildTitle(h, figures);
    // The trend chart, on the first page only, between the title block and the table's captions.
    auto *chart = new ReportImage(header, QStringLiteral("graficoPeriodo"));
    chart->setGeometryMm(0, kCaptionTop, kPrintableWidth, ChartHeightMm - 3);
    chart->setStretch(true);
    chart->setMaintainAspectRatio(true);
    chart->setCenter(true);
    chart->setPicture(R101PeriodChart::render(figures, visibleSeries, chart->geometryMm().size(), 200, grouping));
    const QList<ReportItem *> tableCaptions = buildTableCaptions(h, header, figures, columns, grouping);
    const QList<ReportItem *> alertCaptions = buildAlertCaptions(h, header, kCaptionTop);
    pageByPage(header, chart, tableCaptions, alertCaptions);

    // One detail band for every kind of row: each kind shows its own items.
    ReportBand *detail = report.detailBand();
    BandBuilder d(detail, QStringLiteral("linha"));
    QHash<int, QList<ReportItem *>> itemsOf;
    QHash<int, double> heightOf;
    itemsOf[TableRow] = buildTableRow(d, detail, columns, false);
    itemsOf[TotalRow] = buildTableRow(d, detail, columns, true);
    heightOf[TableRow] = heightOf[TotalRow] = heightOf[AlertRow] = kRowHeight;
    {
        const qsizetype first = detail->items().size();
        d.label(QStringLiteral("Nenhum lote abatido nesta linha no período."), 0, kTextTop, kPrintableWidth, kTextHeight,
                arial(8));
        itemsOf[NoLots] = itemsSince(detail, first);
        heightOf[NoLots] = kRowHeight;
    }
    ReportDataText *rule = nullptr;
    itemsOf[AlertRow] = buildAlertRow(d, detail, &rule);
    auto *controlChart = new ReportImage(detail, QStringLiteral("cartaControle"));
    {
        const qsizetype first = detail->items().size() - 1;
        d.dataText(QStringLiteral("SECAO"), 0, 1.5, kPrintableWidth, 4.5, arial(10, true));
        controlChart->setGeometryMm(0, kSectionHeight, kPrintableWidth, ControlChartHeightMm);
        controlChart->setStretch(true);
        controlChart->setMaintainAspectRatio(true);
        controlChart->setCenter(true);
        buildAlertCaptions(d, detail, kSectionHeight + ControlChartHeightMm + 2);
        itemsOf[ControlPage] = itemsSince(detail, first);
        heightOf[ControlPage] = kSectionHeight + ControlChartHeightMm + 2 + kCaptionHeight;
    }
    {
        const qsizetype first = detail->items().size();
        d.dataText(QStringLiteral("SECAO"), 0, 1.5, kPrintableWidth, 4.5, arial(10, true));
        buildAlertCaptions(d, detail, kSectionHeight);
        itemsOf[AlertsPage] = itemsSince(detail, first);
        heightOf[AlertsPage] = kSectionHeight + kCaptionHeight;
    }
    {
        const qsizetype first = detail->items().size();
        d.dataText(QStringLiteral("SECAO"), 0, 4, kPrintableWidth, 4, arial(9, true));
        d.label(QStringLiteral("Nenhum alerta no período."), 0, 9, kPrintableWidth, 3.5, arial(8));
        itemsOf[NoAlerts] = itemsSince(detail, first);
        heightOf[NoAlerts] = 13;
    }
    detail->beforePrint = [this, detail, itemsOf, heightOf, controlChart, rule] {
        const RowKind kind = currentKind();
        for (auto it = itemsOf.begin(); it != itemsOf.end(); ++it)
            for (ReportItem *item : it.value())
                item->setVisible(it.key() == kind);
        detail->setHeightMm(heightOf.value(kind));
        detail->setStartsNewPage(kind == ControlPage || kind == AlertsPage);
        if (kind == ControlPage)
            controlChart->setPicture(m_controlCharts.value(rows.value(QStringLiteral("CARTA")).toInt()));
        if (kind == AlertRow)
            rule->setTextColor(rows.value(QStringLiteral("A_REGRA")).toString()
                                       == R101ControlChart::ruleName(R101ControlRule::Lsc)
                                   ? R101ControlPlot::breachColour()
                                   : R101ControlPlot::runColour());
    };
    report.summaryBand()->setVisible(false);
    buildFooter(report.footerBand());
}

// Pages are counted as their headers print, and each shows the captions of the rows it begins
// with: the trend chart takes the first page's room, the table's captions go under it there and
// to the top of the table's other pages; a page that goes on with alerts has their captions.
void R101PeriodReport::pageByPage(ReportBand *header, ReportImage *chart, const QList<ReportItem *> &tableCaptions,
                                  const QList<ReportItem *> &alertCaptions)
{
    QList<double> captionTops;
    for (const ReportItem *item : tableCaptions)
        captionTops << item->topMm();
    report.beforePrint = [this] { m_page = 0; };
    header->beforePrint = [this, header, chart, tableCaptions, captionTops, alertCaptions] {
        const RowKind kind = currentKind();
        const bool firstPage = ++m_page == 1;
        const bool table = kind == TableRow || kind == TotalRow || kind == NoLots;
        const double shift = firstPage && table ? ChartHeightMm : 0.0;
        chart->setVisible(firstPage && table);
        for (int i = 0; i < tableCaptions.size(); ++i) {
            tableCaptions.at(i)->setVisible(table);
            tableCaptions.at(i)->setTopMm(captionTops.at(i) + shift);
        }
        for (ReportItem *item : alertCaptions)
            item->setVisible(kind == AlertRow);
        const double captions = table ? kCaptionHeight + kSubCaptionHeight : kind == AlertRow ? kCaptionHeight : 0.0;
        header->setHeightMm(kCaptionTop + shift + captions);
    };
}
