#include "reports/r101/period/R101PeriodReport.h"

#include "platform/data/DataSet.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportTextItems.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/period/R101PeriodChart.h"

#include <QFont>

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
                              Qt::Alignment alignment = Qt::AlignRight)
    {
        frame(x, 0, w, kRowHeight);
        auto *t = text<ReportDataText>(x + 0.8, kTextTop, w - 1.6, kTextHeight, arial(7), alignment);
        t->setFieldName(field);
        t->setDisplayFormat(format);
        return t;
    }
    ReportLabel *valueCell(const QString &value, double x, double w, Qt::Alignment alignment = Qt::AlignRight)
    {
        frame(x, 0, w, kRowHeight);
        return label(value, x + 0.8, kTextTop, w - 1.6, kTextHeight, arial(7, true), alignment);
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

// The day's line: its date, lots, received head, carcasses, and each column's pair.
void buildRows(BandBuilder &d, const Columns &columns)
{
    d.fieldCell(QStringLiteral("DIA"), QStringLiteral("dd/mm/yyyy"), 0, kDayWidth, Qt::AlignHCenter);
    d.fieldCell(QStringLiteral("LOTES"), kWhole, kDayWidth, kLotsWidth);
    d.fieldCell(QStringLiteral("RECEBIDOS"), kWhole, kDayWidth + kLotsWidth, kReceivedWidth);
    d.fieldCell(QStringLiteral("CARCACAS"), kWhole, kDayWidth + kLotsWidth + kReceivedWidth, kCarcassesWidth);
    for (int c = 0; c < columns.pairX.size(); ++c) {
        d.fieldCell(R101PeriodReport::quantityField(c), kCount, columns.pairX.at(c), columns.quantityWidth);
        d.fieldCell(R101PeriodReport::rateField(c), kRate, columns.pairX.at(c) + columns.quantityWidth, columns.rateWidth);
    }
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

// The caption rows, on every page; returns their items, which move as pages print.
QList<ReportItem *> buildCaptions(BandBuilder &h, ReportBand *header, const R101PeriodFigures &figures, const Columns &columns)
{
    const int firstCaption = int(header->items().size());
    const double tall = kCaptionHeight + kSubCaptionHeight;
    double x = 0;
    for (const auto &[caption, width] :
         {std::pair{QStringLiteral("Dia"), kDayWidth}, std::pair{QStringLiteral("Lotes"), kLotsWidth},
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
    return header->items().mid(firstCaption);
}

// One line per day.
void buildDays(Report &report, const R101PeriodFigures &figures, const Columns &columns)
{
    ReportBand *detail = report.detailBand();
    detail->setHeightMm(kRowHeight);
    BandBuilder d(detail, QStringLiteral("dia"));
    if (!figures.days.isEmpty()) {
        buildRows(d, columns);
        return;
    }
    // Without a day the engine would print a blank page: the title block, the empty chart and a
    // sentence say what was asked and that nothing was found.
    report.setPipeline(nullptr);
    d.label(QStringLiteral("Nenhum lote abatido nesta linha no período."), 0, kTextTop, kPrintableWidth, kTextHeight, arial(8));
    report.summaryBand()->setVisible(false);
}

// The period's totals, its rates over all its carcasses.
void buildTotals(ReportBand *summary, const R101PeriodFigures &figures, const Columns &columns)
{
    summary->setHeightMm(kRowHeight);
    BandBuilder s(summary, QStringLiteral("total"));
    const R101PeriodDay total = figures.total();
    s.valueCell(QStringLiteral("Período"), 0, kDayWidth, Qt::AlignHCenter);
    s.valueCell(formatted(total.lots, kWhole), kDayWidth, kLotsWidth);
    s.valueCell(formatted(total.received, kWhole), kDayWidth + kLotsWidth, kReceivedWidth);
    s.valueCell(formatted(total.carcasses, kWhole), kDayWidth + kLotsWidth + kReceivedWidth, kCarcassesWidth);
    for (int c = 0; c < figures.columns.size(); ++c) {
        const std::optional<double> rate = R101PeriodFigures::rate(total.figures.value(c), total.carcasses);
        s.valueCell(formatted(total.figures.value(c), kCount), columns.pairX.at(c), columns.quantityWidth);
        s.valueCell(rate ? formatted(*rate, kRate) : QString(), columns.pairX.at(c) + columns.quantityWidth, columns.rateWidth);
    }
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

}  // namespace

R101PeriodReport::R101PeriodReport(const R101PeriodFigures &periodFigures, const QList<bool> &visibleSeries)
    : figures(periodFigures)
{
    QStringList fields = {QStringLiteral("DIA"), QStringLiteral("LOTES"), QStringLiteral("RECEBIDOS"),
                          QStringLiteral("CARCACAS")};
    for (int c = 0; c < figures.columns.size(); ++c)
        fields << quantityField(c) << rateField(c);
    rows.setFieldNames(fields);
    for (const R101PeriodDay &day : figures.days) {
        QVariantList values = {day.date, day.lots, day.received, day.carcasses};
        for (int c = 0; c < figures.columns.size(); ++c) {
            const std::optional<double> rate = R101PeriodFigures::rate(day.figures.value(c), day.carcasses);
            values << day.figures.value(c) << (rate ? QVariant(*rate) : QVariant());
        }
        rows.addRow(values);
    }
    build(visibleSeries);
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
    // The chart, on the first page only, between the title block and the table's captions.
    auto *chart = new ReportImage(header, QStringLiteral("graficoPeriodo"));
    chart->setGeometryMm(0, kCaptionTop, kPrintableWidth, ChartHeightMm - 3);
    chart->setStretch(true);
    chart->setMaintainAspectRatio(true);
    chart->setCenter(true);
    chart->setPicture(R101PeriodChart::render(figures, visibleSeries, chart->geometryMm().size(), 200));
    pageByPage(header, chart, buildCaptions(h, header, figures, columns));

    buildDays(report, figures, columns);
    buildTotals(report.summaryBand(), figures, columns);
    buildFooter(report.footerBand());
}

// Pages are counted as their headers print: the chart takes the first page's room, and the
// caption rows go under it there and to the top of the table on the other pages.
void R101PeriodReport::pageByPage(ReportBand *header, ReportImage *chart, const QList<ReportItem *> &captions)
{
    QList<double> captionTops;
    for (const ReportItem *item : captions)
        captionTops << item->topMm();
    report.beforePrint = [this] { m_page = 0; };
    header->beforePrint = [this, header, chart, captions, captionTops] {
        const bool firstPage = ++m_page == 1;
        const double shift = firstPage ? ChartHeightMm : 0.0;
        chart->setVisible(firstPage);
        for (int i = 0; i < captions.size(); ++i)
            captions.at(i)->setTopMm(captionTops.at(i) + shift);
        header->setHeightMm(kCaptionTop + shift + kCaptionHeight + kSubCaptionHeight);
    };
}
