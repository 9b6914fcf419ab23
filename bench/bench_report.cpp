// Generates a 250-page report laid out like the disqualification summary (a two-row caption
// header, 18 count columns per line, totals and a legend) and writes it to a PDF file. Prints the
// CPU time of each step, the size of the page cache and the process's peak memory, as JSON.
//
// The dense case is a plain table at scale: 40 rows of 40 fields per A4 landscape page in 5 pt
// Arial, every fourth field a text and the others numbers with a mask, a page number in the
// footer. Its texts either repeat, as a plant's lines and destinations do, or are all distinct,
// as ids and names are. It runs each case in a process of its own, since peak memory never falls
// within a process, a few times over, and compares them.
//
//   bench_report [output.pdf]
//   bench_report dense [--out folder] [--runs N]   250 and 1,000 pages of repeating texts and 250
//                                                  of distinct ones, with their targets (N: 3)
//   bench_report dense-case --pages N --texts repeating|distinct --out file
//                                                  one case once (what `dense` runs)

#include "bench/BenchSupport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportPipeline.h"
#include "platform/report/ReportSubReport.h"
#include "platform/report/ReportTextItems.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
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

ReportLabel *label(ReportBand *band, const QString &name, double x, double y, double w, const QString &text, int points,
                   bool bold, Qt::Alignment alignment = Qt::AlignHCenter)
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

// The title block, the group titles and the two caption rows, as in R101's header.
void buildHeaderBand(Report &report)
{
    ReportBand *header = report.headerBand();
    const double width = report.printableWidthMm();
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
    const struct {
        const char *caption;
        double x, w;
    } fixed[] = {{"Lote", 0, 11.642}, {"Recebidos", 11.377, 14.817}, {"Habilitação", 25.929, 16.662}};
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
}

// One row per lot: the fixed columns and a count per slot.
void buildDetailBand(Report &report)
{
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
}

// The totals and the legend sub-report over `legend`.
void buildSummaryBand(Report &report, ReportPipeline &legend)
{
    ReportBand *summary = report.summaryBand();
    const double width = report.printableWidthMm();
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
}

// The rule, the maker's name, the emission time and the page number.
void buildFooterBand(Report &report)
{
    ReportBand *footer = report.footerBand();
    const double width = report.printableWidthMm();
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

void buildLayout(Report &report, ReportPipeline &lots, ReportPipeline &legend)
{
    report.setPaperSize(Report::PaperA4);
    report.setOrientation(QPageLayout::Landscape);
    report.setMarginsMm(QMarginsF(6.35, 6.35, 6.35, 6.35));
    report.setUnits(ReportUnits::Inches);
    report.setPipeline(&lots);
    buildHeaderBand(report);
    buildDetailBand(report);
    buildSummaryBand(report, legend);
    buildFooterBand(report);
}

constexpr int kDenseFields = 40;
constexpr int kDenseRowsPerPage = 40;

// The dense table: a header of 40 captions, 40 fields per row, the page number in the footer.
void buildDenseLayout(Report &report, ReportPipeline &rows, const QStringList &fields)
{
    report.setPaperSize(Report::PaperA4);
    report.setOrientation(QPageLayout::Landscape);
    report.setMarginsMm(QMarginsF(6.35, 6.35, 6.35, 6.35));
    report.setPipeline(&rows);
    const double column = report.printableWidthMm() / kDenseFields;
    const QFont font("Arial", 5);
    ReportBand *header = report.headerBand();
    header->setHeightMm(6);
    ReportBand *detail = report.detailBand();
    // 40 rows of 4.6 mm fill the 186.3 mm between header and footer; a 41st does not fit.
    detail->setHeightMm(4.6);
    for (int n = 0; n < kDenseFields; ++n) {
        const bool text = n % 4 == 0;
        auto *caption = new ReportLabel(header, QString("lblCampo%1").arg(n));
        caption->setGeometryMm(n * column, 1.5, column, 3);
        caption->setFont(QFont("Arial", 5, QFont::Bold));
        caption->setAlignment(text ? Qt::AlignLeft : Qt::AlignRight);
        caption->setText(QString("Cp. %1").arg(n + 1));
        auto *value = new ReportDataText(detail, QString("txtCampo%1").arg(n));
        value->setGeometryMm(n * column, 0.8, column - 0.3, 3);
        value->setFont(font);
        value->setFieldName(fields.at(n));
        if (!text) {
            value->setAlignment(Qt::AlignRight);
            value->setDisplayFormat("#,0.0;-#,0.0");
        }
    }
    ReportBand *footer = report.footerBand();
    footer->setHeightMm(5);
    auto *rule = new ReportLine(footer, "linRodape");
    rule->setGeometryMm(0, 0, report.printableWidthMm(), 1);
    auto *page = new ReportSystemVariable(footer, "varPagina");
    page->setVariable(ReportSystemVariable::PageNumber);
    page->setGeometryMm(report.printableWidthMm() - 20, 1, 20, 3.5);
    page->setAlignment(Qt::AlignRight);
    page->setFont(QFont("Arial", 8));
}

// Surnames as a plant's records carry them, short enough for the dense table's columns.
const char *const kSurnames[] = {
    "Sá",    "Melo",    "Lima",  "Leão",   "Vaz",   "Reis",  "Brás",   "Luz",    "Paz",    "Dias",   "Góis",   "Assis",  "Rocha",
    "Costa", "Pinto",   "Neves", "Ramos",  "Mota",  "Cunha", "Lobo",   "Frota",  "Simão",  "Araújo", "Simões", "Falcão", "Brito",
    "Vale",  "Prado",   "Teles", "Lopes",  "Matos", "Souto", "Viana",  "Túlio",  "Amaral", "Barros", "Gusmão", "Jordão", "Lemos",
    "Moura", "Nóbrega", "Paiva", "Quinta", "Régis", "Sales", "Tavora", "Vieira", "Xavier", "Zanon",  "Antão"};
constexpr int kSurnameCount = 50;

// One of the ten distinct texts of row i: ids (lot, ear tag, transit guide, plate, invoice,
// carcass) and names (producer, inspector, driver, buyer), each field's distinct from every
// other row's for the first 10,000 rows and from every other field's. They are about as long as
// the repeating texts, and as many of them are cut at their boxes (about a third), so the two
// cases differ in how many different texts they print, not in how much they print.
QString distinctText(int field, int i)
{
    const auto surname = [](int n) { return QString::fromUtf8(kSurnames[n % kSurnameCount]); };
    const int a = i % kSurnameCount, b = i / kSurnameCount;
    const QChar first('A' + b % 26), second('A' + b / 26 % 26);
    switch (field) {
    case 0:
        return QString("L%1").arg(10000 + i);
    case 1:
        return QString("%1 %2.%3.").arg(surname(a), first, second);
    case 2:
        return QString("B%1").arg(20000 + i);
    case 3:
        return QString("%1.%2. %3").arg(first, second, surname(a));
    case 4:
        return QString("%1-%2").arg(i, 5, 10, QChar('0')).arg(i * 7 % 10);
    case 5: {
        // A plate as the plant's trucks carry them: three letters, a digit, a letter, two digits.
        const QChar plate[] = {QChar('A' + i % 26),     QChar('A' + i / 26 % 26), QChar('A' + i / 676 % 26), QChar('0' + i % 10),
                               QChar('A' + i * 7 % 26), QChar('0' + i * 3 % 10),  QChar('0' + i * 11 % 10)};
        return QString(plate, 7);
    }
    case 6:
        return QString("NF%1").arg(i, 4, 10, QChar('0'));
    case 7:
        return QString("%1 %2%3").arg(surname(a), first, second);
    case 8:
        return QString("C%1").arg(30000 + i);
    default:
        return QString("%1%2 %3").arg(first, second, surname(a));
    }
}

// The dense case's rows, computed as they are read: a data set held in memory (a MemoryPipeline
// of 40,000 rows of 40 values is about 60 MB) would hide the engine's own memory in the figures.
// Repeating texts recur as a plant's do (lots, lines, destinations); distinct ones are ids and
// names, a new one in every text field of every row. Numbers are weights and counts that vary
// from row to row, most of them distinct, and fit their columns as a layout is made to.
class DenseRows : public ReportPipeline {
public:
    enum Texts { Repeating, Distinct };

    DenseRows(const QStringList &fields, int count, Texts texts) : m_fields(fields), m_count(count), m_texts(texts)
    {
        const char *const lines[] = {"Abate", "Desossa", "Miúdos", "Graxaria", "Câmara 2"};
        const char *const destinations[] = {"UE", "CHINA", "MERCOSUL", "M. INT.", "HILTON", "EUA", "RÚSSIA"};
        for (const char *line : lines)
            m_lines << QString::fromUtf8(line);
        for (const char *destination : destinations)
            m_destinations << QString::fromUtf8(destination);
    }
    void first() override { m_row = 0; }
    void next() override { m_row = std::min(m_row + 1, m_count); }
    bool eof() const override { return m_row >= m_count; }
    int recordCount() const override { return m_count; }
    QVariant value(const QString &fieldName) const override
    {
        const int n = m_fields.indexOf(fieldName);
        return valueAt(n, std::min(m_row, m_count - 1));
    }
    QVariant valueAt(int n, int i) const
    {
        if (n % 4 == 0 && m_texts == Distinct)
            return distinctText(n / 4, i);
        if (n == 0)
            return QString("L%1").arg(100000 + i / 5);
        if (n % 4 == 0)
            return n % 8 ? m_lines.at((i / 40 + n) % 5) : m_destinations.at((i + n) % 7);
        return double((qint64(i) * 7919 + n * 104729) % 100000) / 10.0 * ((i + n) % 17 ? 1 : -1);
    }
    // How many different texts the rows carry (numbers aside).
    qsizetype distinctTexts() const
    {
        QSet<QString> texts;
        for (int i = 0; i < m_count; ++i) {
            for (int n = 0; n < m_fields.size(); n += 4)
                texts.insert(valueAt(n, i).toString());
        }
        return texts.size();
    }

private:
    QStringList m_fields;
    QStringList m_lines;
    QStringList m_destinations;
    int m_count;
    Texts m_texts;
    int m_row = 0;
};

QString denseName(int pages, DenseRows::Texts texts)
{
    return QString(texts == DenseRows::Distinct ? "engine.dense_distinct_%1_pages." : "engine.dense_%1_pages.").arg(pages);
}

// One case of the dense table in this process: the export's CPU, wall time, the process's peak
// memory, the file's size and its pages, and how many different texts it printed.
int denseCase(const QStringList &args)
{
    const int pages = Bench::option(args, "--pages", "250").toInt();
    const QString output = Bench::option(args, "--out", QDir::temp().filePath("bench_dense.pdf"));
    const auto texts = Bench::option(args, "--texts", "repeating") == "distinct" ? DenseRows::Distinct : DenseRows::Repeating;
    QStringList fields;
    for (int n = 0; n < kDenseFields; ++n)
        fields << QString("CAMPO%1").arg(n + 1);
    DenseRows rows(fields, pages * kDenseRowsPerPage, texts);
    Report report;
    buildDenseLayout(report, rows, fields);

    const double rssBefore = Bench::peakRssMb();
    const double wallStart = Bench::nowMs();
    const double cpuStart = Bench::cpuMs();
    report.exportPdf(output);
    const double cpu = Bench::cpuMs() - cpuStart;
    const double wall = Bench::nowMs() - wallStart;
    const double peak = Bench::peakRssMb();
    const double bytes = QFileInfo(output).size();
    QProcess info;
    info.start("pdfinfo", {output});
    info.waitForFinished(60000);
    const QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    const int written = m.hasMatch() ? m.captured(1).toInt() : -1;

    const QString name = denseName(pages, texts);
    Bench::printValue(name + "pdf_cpu", cpu, "cpu_ms");
    Bench::printValue(name + "pdf_wall", wall, "ms");
    Bench::printValue(name + "peak_rss", peak, "MB");
    Bench::printValue(name + "rss_before_export", rssBefore, "MB");
    Bench::printValue(name + "pdf_size", bytes / (1024.0 * 1024.0), "MB");
    Bench::printValue(name + "pages", written, "pages");
    Bench::printValue(name + "distinct_texts", double(rows.distinctTexts()), "texts");
    return written == pages ? 0 : 1;
}

// Runs each case in processes of its own, prints the medians of its figures and checks the
// targets.
int dense(const QStringList &args)
{
    const QString folder = Bench::option(args, "--out", QDir::tempPath());
    const int runs = std::max(1, Bench::option(args, "--runs", "3").toInt());
    struct Target {
        int pages;
        DenseRows::Texts texts;
        double cpuMs, rssMb, pdfMb;
    };
    const Target targets[] = {{250, DenseRows::Repeating, 2000, 80, 4},
                              {1000, DenseRows::Repeating, 8000, 100, 0},
                              {250, DenseRows::Distinct, 1500, 0, 0}};
    QMap<QString, Bench::Figure> figures;
    for (const Target &target : targets) {
        const QString texts = target.texts == DenseRows::Distinct ? "distinct" : "repeating";
        const QString file = QDir(folder).filePath(QString("bench-dense-%1-%2.pdf").arg(texts).arg(target.pages));
        for (int run = 0; run < runs; ++run) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {"dense-case", "--pages", QString::number(target.pages), "--texts", texts, "--out", file});
            if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                std::fprintf(stderr, "bench_report: the %d-page dense case of %s texts failed\n", target.pages,
                             qPrintable(texts));
                return 1;
            }
            const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
            for (const QByteArray &line : lines) {
                const QJsonObject object = QJsonDocument::fromJson(line).object();
                if (object.isEmpty())
                    continue;
                Bench::Figure &figure = figures[object.value("name").toString()];
                figure.name = object.value("name").toString();
                figure.unit = object.value("unit").toString();
                figure.samples.push_back(object.value("median").toDouble());
            }
        }
        QFile::remove(file);
    }
    for (const Bench::Figure &figure : std::as_const(figures))
        Bench::print(figure);
    auto median = [&](const QString &name) { return figures.value(name).median(); };
    bool met = true;
    for (const Target &target : targets) {
        const QString name = denseName(target.pages, target.texts);
        met &= Bench::printRatio(name + "pdf_cpu_ms", median(name + "pdf_cpu"), target.cpuMs);
        if (target.rssMb > 0)
            met &= Bench::printRatio(name + "peak_rss_mb", median(name + "peak_rss"), target.rssMb);
        if (target.pdfMb > 0)
            met &= Bench::printRatio(name + "pdf_mb", median(name + "pdf_size"), target.pdfMb);
        Bench::note(QString("dense table, %1 pages, %2 texts (%3 different): PDF in %4 cpu_ms (%5 ms), peak memory %6 MB, "
                            "file %7 MB, median of %8")
                        .arg(target.pages)
                        .arg(target.texts == DenseRows::Distinct ? "distinct" : "repeating")
                        .arg(median(name + "distinct_texts"), 0, 'f', 0)
                        .arg(median(name + "pdf_cpu"), 0, 'f', 0)
                        .arg(median(name + "pdf_wall"), 0, 'f', 0)
                        .arg(median(name + "peak_rss"), 0, 'f', 0)
                        .arg(median(name + "pdf_size"), 0, 'f', 1)
                        .arg(runs));
    }
    // Pages are painted and released one at a time: four times the pages, about the same memory.
    met &= Bench::printRatio("engine.dense_1000_over_250_pages.peak_rss",
                             median("engine.dense_1000_pages.peak_rss") / median("engine.dense_250_pages.peak_rss"), 1.2);
    return met ? 0 : 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == "dense")
        return dense(args);
    if (args.value(1) == "dense-case")
        return denseCase(args);
    // An option here is a mistake (--help, a mistyped mode): it is not taken for the output file.
    if (args.value(1).startsWith('-') || args.size() > 2) {
        std::fprintf(stderr,
                     "usage: bench_report [output.pdf] | dense [--out folder] [--runs N] | "
                     "dense-case --pages N --texts repeating|distinct --out file\n");
        return args.contains("--help") || args.contains("-h") ? 0 : 1;
    }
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
    Bench::printValue(QStringLiteral("engine.250_pages.page_cache"), document->memoryUsage() / (1024.0 * 1024.0),
                      QStringLiteral("MB"));
    Bench::printValue(QStringLiteral("engine.250_pages.peak_rss"), peakRssKb() / 1024.0, QStringLiteral("MB"));
    Bench::note(
        QStringLiteral("report engine alone: %1 pages generated in %2 ms, with the PDF %3 ms (PDF %4 MB), from %5 MB at start")
            .arg(document->pageCount())
            .arg(generateCpu, 0, 'f', 0)
            .arg(exportCpu, 0, 'f', 0)
            .arg(QFileInfo(output).size() / (1024.0 * 1024.0), 0, 'f', 1)
            .arg(rssAtStart / 1024.0, 0, 'f', 0));
    return document->pageCount() == 250 ? 0 : 1;
}
