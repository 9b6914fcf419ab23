// Generates a 250-page report laid out like the disqualification summary (a two-row caption
// header, 18 count columns per line, totals and a legend) and writes it to a PDF file. Prints the
// CPU time of each step, the size of the page cache and the process's peak memory, as JSON.
//
//   bench_report [output.pdf]

#include "bench/BenchSupport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportPipeline.h"
#include "platform/report/ReportSubReport.h"
#include "platform/report/ReportTextItems.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kSlots = 18;
constexpr double kSlotWidth = 11.377;
constexpr double kDetailHeight = 4.763;

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// CPU time of the process in milliseconds: steadier than wall time on a busy machine.
double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

ReportShape *frame(ReportBand *band, const QString &name, double x, double y, double w, double h, bool grey = false)
{
    auto *shape = new ReportShape(band, name);
    shape->setGeometryMm(x, y, w, h);
    if (grey)
        shape->setFillColor(QColor(238, 238, 238));
    return shape;
}

ReportLabel *label(ReportBand *band, const QString &name, double x, double y, double w, const QString &text,
                   int points, bool bold, Qt::Alignment alignment = Qt::AlignHCenter)
{
    auto *item = new ReportLabel(band, name);
    item->setGeometryMm(x, y, w, 3.5);
    item->setFont(QFont("Arial", points, bold ? QFont::Bold : QFont::Normal));
    item->setAlignment(alignment);
    item->setText(text);
    return item;
}

template <class Item>
Item *number(ReportBand *band, const QString &name, double x, double w, const QString &field, const QString &mask)
{
    auto *item = new Item(band, name);
    item->setGeometryMm(x, 0.794, w, 3.2);
    item->setFont(QFont("Arial", 7));
    item->setAlignment(Qt::AlignRight);
    item->setFieldName(field);
    item->setDisplayFormat(mask);
    return item;
}

void buildLayout(Report &report, ReportPipeline &lots, ReportPipeline &legend)
{
    report.setPaperSize(Report::PaperA4);
    report.setOrientation(QPageLayout::Landscape);
    report.setMarginsMm(QMarginsF(6.35, 6.35, 6.35, 6.35));
    report.setUnits(ReportUnits::Inches);
    report.setPipeline(&lots);
    const double width = report.printableWidthMm();

    ReportBand *header = report.headerBand();
    header->setHeightMm(46.567);
    header->setCanGrow(true);
    label(header, "ppLabel1", 162.719, 12.7, 119.592, "Resumo Desclassificações Rastreabilidade", 14, true, Qt::AlignRight);
    frame(header, "ppShape30", 0, 19.05, width, 9.79);
    label(header, "ppLabel5", 9.525, 20.373, 24.871, "Linha Produção:", 8, true, Qt::AlignRight);
    auto *line = new ReportDataText(header, "ppDBText6");
    line->setGeometryMm(35.983, 20.373, 105.304, 3.5);
    line->setFont(QFont("Arial", 8));
    line->setFieldName("LINHA_PRODUCAO");
    frame(header, "ppShape31", 272.257, 22.225, 11.113, 6.35, true)->setBorder(false);
    label(header, "ppLabel25", 272.257, 23.2, 11.113, "R101", 11, true);
    frame(header, "ppShape1", 11.377, 31.75, 31.214, 5.556, true);
    label(header, "ppLabel6", 11.377, 32.5, 31.214, "Animais", 7, true);
    frame(header, "ppTituloDesclass", 42.065, 31.75, 130.969, 5.556, true);
    label(header, "ppLblDesclassificacoes", 84.137, 32.5, 29.104, "Desclassificações", 7, true);
    frame(header, "ppTitProc", 173.038, 31.75, 111.654, 5.556, true);
    label(header, "ppLblProcedencia", 196.586, 32.5, 25.658, "Total por Habilitação", 7, true);
    const struct { const char *caption; double x, w; } fixed[] = {
        {"Lote", 0, 11.642}, {"Recebidos", 11.377, 14.817}, {"Habilitação", 25.929, 16.662}};
    for (const auto &column : fixed) {
        frame(header, QString("hdr%1").arg(column.caption), column.x, 37.041, column.w, 4.763);
        label(header, QString("lbl%1").arg(column.caption), column.x, 37.835, column.w, column.caption, 7, true);
    }
    frame(header, "ppShape9", 0, 41.539, 42.591, 5.026, true);
    for (int n = 1; n <= kSlots; ++n) {
        const double x = 42.326 + (n - 1) * kSlotWidth;
        frame(header, QString("rtlbl%1").arg(n), x, 37.041, kSlotWidth, 4.763);
        frame(header, QString("rtsub%1").arg(n), x, 41.539, kSlotWidth, 5.026, true);
        label(header, QString("lblMtv%1").arg(n), x, 37.835, kSlotWidth, QString("COL%1").arg(n), 7, true);
    }

    ReportBand *detail = report.detailBand();
    detail->setHeightMm(kDetailHeight);
    frame(detail, "ppShape27", 0, 0, 11.642, kDetailHeight);
    frame(detail, "ppShape28", 11.377, 0, 14.817, kDetailHeight);
    frame(detail, "ppShape29", 25.929, 0, 16.662, kDetailHeight);
    auto *lot = number<ReportDataText>(detail, "ppDBText1", 1.323, 8.731, "LOTE", "");
    lot->setAlignment(Qt::AlignLeft);
    number<ReportDataText>(detail, "ppDBText2", 13.228, 11.113, "TOTAL_RECEBIDO", "#,0;-#,0");
    number<ReportDataText>(detail, "ppDBText3", 26.988, 14.546, "DESTINO", "")->setAlignment(Qt::AlignLeft);
    for (int n = 1; n <= kSlots; ++n) {
        const double x = 42.326 + (n - 1) * kSlotWidth;
        frame(detail, QString("rtTxt%1").arg(n), x, 0, kSlotWidth, kDetailHeight);
        number<ReportDataText>(detail, QString("txtSigla%1").arg(n), x + 1, 8.202, QString("COLUNA%1").arg(n), "#,0.0;-#,0.0");
    }

    ReportBand *summary = report.summaryBand();
    summary->setHeightMm(16.14);
    summary->setCanGrow(true);
    frame(summary, "ppShape2", 0, 0, 11.642, kDetailHeight);
    label(summary, "ppLabel7", 0, 0.794, 11.642, "TOTAL", 7, true);
    number<ReportDataCalc>(summary, "ppDBCalc1", 13.228, 11.113, "TOTAL_RECEBIDO", "#,0;-#,0");
    for (int n = 1; n <= kSlots; ++n) {
        const double x = 42.326 + (n - 1) * kSlotWidth;
        frame(summary, QString("ppTot%1").arg(n), x, 0, kSlotWidth, kDetailHeight);
        number<ReportDataCalc>(summary, QString("txtTot%1").arg(n), x + 1, 8.202, QString("COLUNA%1").arg(n), "#,0.0;-#,0.0");
    }
    auto *sub = new ReportSubReport(summary, "ppSubReport2");
    sub->setGeometryMm(0, 7.673, width, 5.027);
    sub->setKeepTogether(true);
    Report *child = sub->childReport();
    child->setPipeline(&legend);
    child->titleBand()->setHeightMm(14.552);
    label(child->titleBand(), "lblLegenda", 0.529, 1.852, 30, "Legenda", 9, true, Qt::AlignLeft);
    frame(child->titleBand(), "shpLegenda", 0.265, 7.144, 148.432, 7.408, true);
    child->detailBand()->setHeightMm(kDetailHeight);
    frame(child->detailBand(), "shpSigla", 0.265, 0, 14.552, kDetailHeight);
    frame(child->detailBand(), "shpDescricao", 14.288, 0, 134.409, kDetailHeight);
    number<ReportDataText>(child->detailBand(), "txtSiglaLegenda", 1.588, 10.848, "SIGLA", "");
    number<ReportDataText>(child->detailBand(), "txtDescricao", 16.669, 128.852, "DESCRICAO", "")->setAlignment(Qt::AlignLeft);

    ReportBand *footer = report.footerBand();
    footer->setHeightMm(4.233);
    auto *rule = new ReportLine(footer, "ppLine1");
    rule->setGeometryMm(0, 0, width, 1);
    label(footer, "ppLabel2", 0, 0.529, 48.154, "BRAVONIK Software", 9, false, Qt::AlignLeft)->setFont(QFont("Verdana", 9));
    label(footer, "ppLabel3", 213.255, 0.265, 16, "Emissão:", 10, false, Qt::AlignLeft);
    auto *now = new ReportSystemVariable(footer, "ppSystemVariable1");
    now->setGeometryMm(229.659, 0.265, 33.867, 3.5);
    label(footer, "ppLabel4", 265.642, 0.265, 9, "Pag.:", 10, false, Qt::AlignLeft);
    auto *page = new ReportSystemVariable(footer, "ppSystemVariable3");
    page->setVariable(ReportSystemVariable::PageNumber);
    page->setGeometryMm(275.167, 0.265, 8.202, 3.5);
    page->setAlignment(Qt::AlignRight);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::temp().filePath("bench_report.pdf");
    const long rssAtStart = peakRssKb();

    // 30 lines fit a page below the header: 249 full pages, then 10 lines with the summary.
    const int lots = 249 * 30 + 10;
    QStringList fields{"LOTE", "LINHA_PRODUCAO", "TOTAL_RECEBIDO", "DESTINO"};
    for (int n = 1; n <= kSlots; ++n)
        fields << QString("COLUNA%1").arg(n);
    MemoryPipeline lotRows(fields);
    for (int i = 0; i < lots; ++i) {
        QVariantList row{QString::number(100000 + i), "Linha 1 - Abate", qlonglong(20 + i % 80), i % 3 ? "UE" : "CHINA"};
        for (int n = 1; n <= kSlots; ++n)
            row << ((i * 7 + n * 13) % 11 == 0 ? 0.5 * ((i + n) % 40) : 0.0);
        lotRows.addRow(row);
    }
    MemoryPipeline legendRows({"SIGLA", "DESCRICAO"});
    for (int i = 1; i <= 12; ++i)
        legendRows.addRow({QString("H%1").arg(i), QString("Habilitação de exportação número %1").arg(i)});

    Report report;
    buildLayout(report, lotRows, legendRows);

    QElapsedTimer timer;
    timer.start();
    double cpu = cpuMs();
    report.generate();
    const qint64 generateMs = timer.elapsed();
    const double generateCpu = cpuMs() - cpu;
    const auto document = report.document();

    // exportPdf generates again, as every output does.
    timer.restart();
    cpu = cpuMs();
    report.exportPdf(output);
    const qint64 exportMs = timer.elapsed();
    const double exportCpu = cpuMs() - cpu;

    Q_UNUSED(generateMs);
    Q_UNUSED(exportMs);
    Bench::printValue(QStringLiteral("engine.250_pages.generation"), generateCpu, QStringLiteral("cpu_ms"));
    Bench::printValue(QStringLiteral("engine.250_pages.generation_and_pdf"), exportCpu, QStringLiteral("cpu_ms"));
    Bench::printValue(QStringLiteral("engine.250_pages.page_cache"), document->memoryUsage() / (1024.0 * 1024.0), QStringLiteral("MB"));
    Bench::printValue(QStringLiteral("engine.250_pages.peak_rss"), peakRssKb() / 1024.0, QStringLiteral("MB"));
    Bench::note(QStringLiteral("report engine alone: %1 pages generated in %2 ms, with the PDF %3 ms (PDF %4 MB), from %5 MB at start")
                    .arg(document->pageCount())
                    .arg(generateCpu, 0, 'f', 0)
                    .arg(exportCpu, 0, 'f', 0)
                    .arg(QFileInfo(output).size() / (1024.0 * 1024.0), 0, 'f', 1)
                    .arg(rssAtStart / 1024.0, 0, 'f', 0));
    return document->pageCount() == 250 ? 0 : 1;
}
