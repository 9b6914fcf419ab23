#include "reports/r101/R101Layout.h"

#include "platform/report/Report.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportSubReport.h"
#include "platform/report/ReportTextItems.h"
#include "platform/report/TextMetrics.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>

namespace {

using namespace R101Layout;

const QColor kGrey(238, 238, 238);
constexpr double kPrintableWidth = PrintableWidth;
constexpr double kCaptionTop = CaptionTop;
constexpr double kCaptionHeight = CaptionHeight;
constexpr double kSecondRowTop = SecondRowTop;
constexpr double kSecondRowHeight = SecondRowHeight;
constexpr double kDetailHeight = DetailHeight;
constexpr double kTextTop = TextTop;
constexpr double kTextHeight = TextHeight;
// The origin group's title and second-row band as designed; the column plan narrows them.
constexpr double kOriginTitleX = 173.038;
constexpr double kOriginTitleWidth = 111.654;
// The legend under the totals, and the note that can come between them.
constexpr double kLegendTop = 7.673;
constexpr double kNoteTop = kDetailHeight + 0.8;

QFont arial(double points, bool bold = false, bool italic = false, const QString &family = QStringLiteral("Arial"))
{
    QFont f(family);
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

ReportShape *shape(ReportBand *band, const QString &name, double x, double y, double w, double h, bool grey = false,
                   bool border = true)
{
    auto *s = new ReportShape(band, name);
    s->setGeometryMm(x, y, w, h);
    s->setBorder(border);
    if (grey)
        s->setFillColor(kGrey);
    return s;
}

template <class T>
T *text(ReportBand *band, const QString &name, double x, double y, double w, double h, const QFont &font,
        Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *t = new T(band, name);
    t->setGeometryMm(x, y, w, h);
    t->setFont(font);
    t->setAlignment(alignment);
    return t;
}

ReportLabel *label(ReportBand *band, const QString &name, const QString &caption, double x, double y, double w, double h,
                   const QFont &font, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *l = text<ReportLabel>(band, name, x, y, w, h, font, alignment);
    l->setText(caption);
    return l;
}

ReportDataText *field(ReportBand *band, const QString &name, const QString &fieldName, double x, double y, double w, double h,
                      const QFont &font, Qt::Alignment alignment = Qt::AlignLeft, const QString &format = QString())
{
    auto *t = text<ReportDataText>(band, name, x, y, w, h, font, alignment);
    t->setFieldName(fieldName);
    t->setDisplayFormat(format);
    return t;
}

// Geometry of one slot: caption label x/width, caption frame x/width, cell frame, cell text,
// total frame and total x/width, in millimetres.
struct Slot {
    double labelX, labelW;
    double frameX, frameW;
    double cellX, cellW;
    double textX, textW;
    double totFrameX, totFrameW;
    double totX, totW;
    bool autoSize;
};

const Slot kSlots[R101Layout::SlotCount] = {
    {43.119, 8.467, 42.326, 10.052, 42.326, 10.052, 43.119, 8.202, 42.326, 10.052, 43.125, 8.202, false},
    {52.643, 16.668, 52.114, 17.725, 52.114, 17.46, 58.724, 8.202, 52.114, 17.46, 58.724, 8.202, false},
    {70.368, 14.023, 69.574, 15.345, 69.309, 15.61, 74.868, 8.202, 69.309, 15.61, 74.872, 8.202, false},
    {108.936, 6.262, 84.665, 53.714, 84.666, 15.081, 88.106, 9.79, 84.666, 15.081, 88.106, 9.79, false},
    {100.012, 20.115, 99.482, 21.438, 99.478, 21.439, 110.331, 8.202, 99.478, 21.439, 110.331, 8.202, false},
    {120.645, 16.932, 0, 0, 120.65, 17.724, 127.526, 8.202, 120.65, 17.724, 127.526, 8.202, false},
    {138.112, 23.548, 138.377, 23.548, 138.377, 23.548, 143.939, 15.357, 138.377, 23.283, 143.95, 15.346, false},
    {162.737, 8.467, 161.679, 11.377, 161.675, 11.377, 163.001, 8.202, 161.675, 11.377, 163.015, 8.188, true},
    {175.172, 7.144, 173.052, 11.115, 173.052, 11.115, 174.378, 7.938, 173.052, 11.116, 174.128, 8.188, true},
    {185.227, 8.467, 183.904, 11.377, 183.904, 11.377, 185.491, 8.202, 183.904, 11.377, 185.505, 8.188, true},
    {196.339, 8.467, 195.016, 11.377, 195.016, 11.377, 196.604, 8.202, 195.016, 11.377, 196.602, 8.188, true},
    {207.452, 8.467, 206.129, 11.377, 206.129, 11.377, 207.716, 8.202, 206.129, 11.377, 207.718, 8.188, true},
    {218.829, 8.467, 217.241, 11.377, 217.241, 11.377, 219.093, 8.202, 217.241, 11.377, 219.096, 8.188, true},
    {229.677, 8.467, 228.354, 11.377, 228.354, 11.377, 229.941, 8.202, 228.354, 11.377, 229.947, 8.188, true},
    {240.789, 8.467, 239.466, 11.377, 239.466, 11.377, 241.054, 8.202, 239.466, 11.377, 241.056, 8.188, true},
    {252.166, 8.467, 250.579, 11.377, 250.579, 11.377, 252.431, 8.202, 250.579, 11.377, 252.437, 8.188, true},
    {263.543, 8.467, 261.691, 11.905, 261.691, 11.905, 263.808, 8.202, 261.691, 11.905, 263.811, 8.188, true},
    {275.185, 8.467, 273.333, 11.377, 273.333, 11.377, 275.45, 8.202, 273.333, 11.377, 275.449, 8.188, true},
};

// The logo, the title, the line, date and SIF text, and the report's code.
void buildTitleBlock(ReportBand *h)
{
    auto *logo = new ReportImage(h, QStringLiteral("ppImage1"));
    logo->setGeometryMm(0, 1.058, 48.948, 16.404);
    logo->setCenter(true);
    logo->setStretch(true);
    logo->setMaintainAspectRatio(true);
    label(h, QStringLiteral("ppLabel1"), QStringLiteral("Resumo Desclassificações Rastreabilidade"), 162.719, 12.7, 119.592,
          5.821, arial(14, true), Qt::AlignRight);

    shape(h, QStringLiteral("ppShape30"), 0, 19.05, kPrintableWidth, 9.79);
    label(h, QStringLiteral("ppLabel5"), QStringLiteral("Linha Produção:"), 9.525, 20.373, 24.871, 3.5, arial(8, true),
          Qt::AlignRight);
    field(h, QStringLiteral("ppDBText6"), QStringLiteral("LINHA_PRODUCAO"), 35.983, 20.373, 105.304, 3.5, arial(8));
    label(h, QStringLiteral("ppLabel12"), QStringLiteral("Data do Abate:"), 12.7, 24.342, 21.696, 3.5, arial(8, true),
          Qt::AlignRight);
    field(h, QStringLiteral("ppDBText10"), QStringLiteral("P_DATA_ABATE"), 35.983, 24.342, 34.66, 3.5, arial(8), Qt::AlignLeft,
          QStringLiteral("dd/mm/yyyy"));
    auto *sif = field(h, QStringLiteral("ppDBText21"), QStringLiteral("SIF"), 270.934 - 120, 23.813, 120, 3.5,
                      arial(8, false, true), Qt::AlignRight);
    sif->setAutoSize(true);
    shape(h, QStringLiteral("ppShape31"), 272.257, 22.225, 11.113, 6.35, true, false);
    label(h, QStringLiteral("ppLabel25"), QStringLiteral("R101"), 272.257, 23.5, 11.113, 4.5, arial(11, true), Qt::AlignHCenter);
}

// Group titles over the columns.
void buildGroupTitles(ReportBand *h, const QFont &caption)
{
    shape(h, QStringLiteral("ppShape1"), 11.377, 31.75, 31.214, 5.556, true);
    label(h, QStringLiteral("ppLabel6"), QStringLiteral("Animais"), 11.377, 32.8, 31.214, 3.2, caption, Qt::AlignHCenter);
    shape(h, QStringLiteral("ppTituloDesclass"), 42.065, 31.75, 130.969, 5.556, true);
    auto *reasonTitle = label(h, QStringLiteral("ppLblDesclassificacoes"), QStringLiteral("Desclassificações"), 84.137, 32.8,
                              29.104, 3.2, caption, Qt::AlignHCenter);
    // Over slots 1 to 8 it always fits; over a continuation's few reason columns it prints
    // smaller inside its title rather than across it.
    reasonTitle->setCell(h->report()->findItem(QStringLiteral("ppTituloDesclass")));
    shape(h, QStringLiteral("ppTitProc"), kOriginTitleX, 31.75, kOriginTitleWidth, 5.556, true);
    auto *originTitle = label(h, QStringLiteral("ppLblProcedencia"), QStringLiteral("Total por Habilitação"), 196.586, 32.8,
                              25.658, 3.2, caption, Qt::AlignHCenter);
    // The column plan narrows the origin group's title to its columns.
    originTitle->setCell(h->report()->findItem(QStringLiteral("ppTitProc")));
}

// The two caption rows of the fixed columns and the grey bands of the second row.
void buildCaptionRows(ReportBand *h, const QFont &caption)
{
    // First caption row: the three fixed columns.
    shape(h, QStringLiteral("ppShape4"), 0, kCaptionTop, 11.642, kCaptionHeight);
    label(h, QStringLiteral("ppLabel10"), QStringLiteral("Lote"), 0, 37.835, 11.642, 3.2, caption, Qt::AlignHCenter);
    shape(h, QStringLiteral("ppShape5"), 11.377, kCaptionTop, 14.817, kCaptionHeight);
    label(h, QStringLiteral("ppLabel11"), QStringLiteral("Recebidos"), 11.377, 37.835, 14.817, 3.2, caption, Qt::AlignHCenter);
    shape(h, QStringLiteral("ppShape6"), 25.929, kCaptionTop, 16.662, kCaptionHeight);
    label(h, QStringLiteral("ppLabel13"), QStringLiteral("Habilitação"), 25.929, 37.835, 16.662, 3.2, caption, Qt::AlignHCenter);

    // Second caption row: grey bands and the fixed sub-captions under slots 4 to 6.
    shape(h, QStringLiteral("ppShape9"), 0, kSecondRowTop, 42.591, kSecondRowHeight, true);
    shape(h, QStringLiteral("ppShape12"), 42.33, kSecondRowTop, 42.613, kSecondRowHeight, true);
    shape(h, QStringLiteral("ppShape8"), 84.666, kSecondRowTop, 15.081, kSecondRowHeight, true);
    label(h, QStringLiteral("ppLabel8"), QStringLiteral("Sequestro"), 84.666, 42.6, 15.081, 3.2, caption, Qt::AlignHCenter);
    shape(h, QStringLiteral("ppShape10"), 120.652, kSecondRowTop, 17.727, kSecondRowHeight, true);
    shape(h, QStringLiteral("ppShape11"), 138.377, kSecondRowTop, 34.675, kSecondRowHeight, true);
    shape(h, QStringLiteral("ppTipoCondenacoes"), kOriginTitleX, kSecondRowTop, kOriginTitleWidth, kSecondRowHeight, true);
}

// Slot captions and their frames; restoreDesignedSlots() places them.
void buildSlotCaptions(ReportBand *h, const QFont &caption)
{
    for (int n = 1; n <= R101Layout::SlotCount; ++n) {
        const bool secondRow = n == 5 || n == 6;
        ReportItem *frame = nullptr;
        if (n != 6)
            frame = shape(h, QStringLiteral("rtlbl%1").arg(n), 0, 0, 0, 0, secondRow);
        else
            frame = h->report()->findItem(QStringLiteral("ppShape10"));
        auto *l = label(h, QStringLiteral("lblMtv%1").arg(n), QString(), 0, 0, 0, 0, caption, Qt::AlignHCenter);
        // Slot 4's caption is centred over the frame spanning slots 4 to 6; its box grows with
        // the caption instead of cutting it.
        l->setAutoSize(kSlots[n - 1].autoSize || n == 4);
        // A caption too long for its column prints smaller inside its frame, never across it.
        l->setCell(frame);
    }
}

void buildHeader(ReportBand *h)
{
    h->setHeightMm(46.567);
    h->setCanGrow(true);
    const QFont caption = arial(7, true);
    buildTitleBlock(h);
    buildGroupTitles(h, caption);
    buildCaptionRows(h, caption);
    buildSlotCaptions(h, caption);
}

void buildDetail(ReportBand *d)
{
    d->setHeightMm(kDetailHeight);
    const QFont f = arial(7);
    shape(d, QStringLiteral("ppShape27"), 0, 0, 11.642, kDetailHeight);
    field(d, QStringLiteral("ppDBText1"), QStringLiteral("LOTE"), 1.323, kTextTop, 8.731, kTextHeight, f, Qt::AlignHCenter);
    shape(d, QStringLiteral("ppShape28"), 11.377, 0, 14.817, kDetailHeight);
    field(d, QStringLiteral("ppDBText2"), QStringLiteral("TOTAL_RECEBIDO"), 13.228, kTextTop, 11.113, kTextHeight, f,
          Qt::AlignRight, QStringLiteral("#,0;-#,0"));
    shape(d, QStringLiteral("ppShape29"), 25.929, 0, 16.662, kDetailHeight);
    field(d, QStringLiteral("ppDBText3"), QStringLiteral("DESTINO"), 26.988, kTextTop, 14.546, kTextHeight, f, Qt::AlignHCenter);
    for (int n = 1; n <= R101Layout::SlotCount; ++n) {
        shape(d, QStringLiteral("rtTxt%1").arg(n), 0, 0, 0, 0);
        field(d, QStringLiteral("txtSigla%1").arg(n), QStringLiteral("COLUNA%1").arg(n), 0, 0, 0, 0, f, Qt::AlignRight,
              QStringLiteral("#,0.0;-#,0.0"));
    }
}

void buildFooter(ReportBand *f)
{
    f->setHeightMm(4.233);
    auto *rule = new ReportLine(f, QStringLiteral("ppLine1"));
    rule->setGeometryMm(0, 0, kPrintableWidth, 0.5);
    rule->setWeight(0.75);
    const QFont arial10 = arial(10);
    QList<ReportTextItem *> texts;
    texts << label(f, QStringLiteral("ppLabel2"), QStringLiteral("BRAVONIK Software"), 0, 0.529, 48.154, 3.7,
                   arial(9, false, false, QStringLiteral("Verdana")));
    texts << label(f, QStringLiteral("ppLabel9"), QStringLiteral("Usuário:"), 107.95, 0.529, 14, 3.7, arial10);
    texts << field(f, QStringLiteral("ppDBText7"), QStringLiteral("USUARIO"), 121.973, 0.529, 39.688, 3.7, arial10);
    texts << label(f, QStringLiteral("ppLabel3"), QStringLiteral("Emissão:"), 213.255, 0.265, 16, 3.7, arial10);
    auto *emission = text<ReportSystemVariable>(f, QStringLiteral("ppSystemVariable1"), 229.659, 0.265, 33.867, 3.7, arial10);
    emission->setVariable(ReportSystemVariable::PrintDateTime);
    texts << emission;
    texts << label(f, QStringLiteral("ppLabel4"), QStringLiteral("Pag.:"), 265.642, 0.265, 9.5, 3.7, arial10);
    auto *page =
        text<ReportSystemVariable>(f, QStringLiteral("ppSystemVariable3"), 275.167, 0.265, 8.202, 3.7, arial10, Qt::AlignRight);
    page->setVariable(ReportSystemVariable::PageNumber);
    texts << page;
    // The footer reads as one line: every text sits on the baseline of "Emissão:", whatever its
    // font. Measuring needs the application's font database; without one the designed tops stay.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    const double baseline = 0.265 + ascentMm(arial10);
    for (ReportTextItem *t : texts)
        t->setTopMm(baseline - ascentMm(t->font()));
}

void buildLegend(Report &child, ReportPipeline *legend)
{
    child.setObjectName(QStringLiteral("ppChildReport2"));
    child.setPipeline(legend);
    ReportBand *title = child.titleBand();
    title->setHeightMm(14.552);
    label(title, QStringLiteral("ppLabelLegenda"), QStringLiteral("Legenda"), 0.529, 1.852, 30, 4, arial(9, true));
    shape(title, QStringLiteral("ppShapeLegenda"), 0.265, 7.144, 148.432, 7.408, true);
    // The divider's line is centred on x 14.288, where the frames of the rows below meet.
    auto *divider = new ReportLine(title, QStringLiteral("ppLineLegenda"));
    divider->setGeometryMm(14.288 - 0.5 * 25.4 / 72 / 2, 7.144, 0.5, 7.408);
    divider->setPosition(ReportLine::Left);
    divider->setWeight(0.5);
    label(title, QStringLiteral("ppLabelSigla"), QStringLiteral("Sigla"), 1.323, 9.2, 11.113, 3.5, arial(8), Qt::AlignRight);
    label(title, QStringLiteral("ppLabelDescricao"), QStringLiteral("Descrição"), 16.669, 9.2, 60, 3.5, arial(8));

    ReportBand *detail = child.detailBand();
    detail->setHeightMm(4.763);
    shape(detail, QStringLiteral("ppShapeSigla"), 0.265, 0, 14.552, 4.763);
    shape(detail, QStringLiteral("ppShapeDescricao"), 14.288, 0, 134.409, 4.763);
    field(detail, QStringLiteral("ppDBTextSigla"), QStringLiteral("SIGLA"), 1.588, kTextTop, 10.848, 3.5, arial(8),
          Qt::AlignRight);
    field(detail, QStringLiteral("ppDBTextDescricao"), QStringLiteral("DESCRICAO"), 16.669, kTextTop, 128.852, 3.5, arial(8));
    child.summaryBand()->setHeightMm(0);
}

void buildSummary(ReportBand *s, ReportPipeline *legend)
{
    s->setHeightMm(16.14);
    s->setCanGrow(true);
    shape(s, QStringLiteral("ppShape2"), 0, 0, 11.642, kDetailHeight);
    shape(s, QStringLiteral("ppShape3"), 11.377, 0, 14.817, kDetailHeight);
    shape(s, QStringLiteral("ppShape7"), 25.929, 0, 16.662, kDetailHeight);
    for (int n = 1; n <= R101Layout::SlotCount; ++n)
        shape(s, QStringLiteral("ppTot%1").arg(n), 0, 0, 0, 0);
    label(s, QStringLiteral("ppLabel7"), QStringLiteral("TOTAL"), 0, kTextTop, 11.642, kTextHeight, arial(7, true),
          Qt::AlignHCenter);
    auto *received = text<ReportDataCalc>(s, QStringLiteral("ppDBCalc1"), 13.228, kTextTop, 11.113, kTextHeight, arial(7, true),
                                          Qt::AlignRight);
    received->setFieldName(QStringLiteral("TOTAL_RECEBIDO"));
    received->setDisplayFormat(QStringLiteral("#,0;-#,0"));
    for (int n = 1; n <= R101Layout::SlotCount; ++n) {
        auto *sum = text<ReportDataCalc>(s, QStringLiteral("txtTot%1").arg(n), 0, 0, 0, 0, arial(7), Qt::AlignRight);
        sum->setFieldName(QStringLiteral("COLUNA%1").arg(n));
        sum->setDisplayFormat(QStringLiteral("#,0.0;-#,0.0"));
    }
    // Header rows the column plan has no column for, with their day totals; shown by
    // showUnprintedRows.
    auto *note =
        label(s, QStringLiteral("ppLblNaoExibidas"), QString(), 0.529, kNoteTop, kPrintableWidth - 0.529, kTextHeight, arial(7));
    note->setWordWrap(true);
    note->setVisible(false);
    // Where the columns the note names continue; placed after the note by showUnprintedRows.
    auto *continues =
        text<ReportSystemVariable>(s, QStringLiteral("ppVarContinuacao"), 0.529, kNoteTop, 40, kTextHeight, arial(7));
    continues->setVariable(ReportSystemVariable::NextPageNumber);
    continues->setDisplayFormat(QStringLiteral("— continuam na página %1."));
    continues->setAutoSize(true);
    continues->setVisible(false);
    // A day without lots says so where the table would be (showNoLots).
    auto *noLots = label(s, QStringLiteral("ppLblNenhumLote"), QStringLiteral("Nenhum lote abatido nesta linha nesta data."), 0,
                         kTextTop, kPrintableWidth, 4.2, arial(9, true));
    noLots->setVisible(false);
    auto *sub = new ReportSubReport(s, QStringLiteral("ppSubReport2"));
    sub->setGeometryMm(0, kLegendTop, kPrintableWidth, 5.027);
    sub->setKeepTogether(true);
    buildLegend(*sub->childReport(), legend);
}

}  // namespace

namespace R101Layout {

void restoreDesignedSlots(Report &report)
{
    auto place = [&](const QString &name, double x, double y, double w, double h) {
        if (ReportItem *item = report.findItem(name))
            item->setGeometryMm(x, y, w, h);
    };
    for (int n = 1; n <= SlotCount; ++n) {
        const Slot &s = kSlots[n - 1];
        const bool secondRow = n == 5 || n == 6;
        if (n != 6)
            place(QStringLiteral("rtlbl%1").arg(n), s.frameX, secondRow ? kSecondRowTop : kCaptionTop, s.frameW,
                  secondRow ? kSecondRowHeight : kCaptionHeight);
        if (auto *caption = report.findItem<ReportLabel>(QStringLiteral("lblMtv%1").arg(n))) {
            caption->setGeometryMm(s.labelX, secondRow ? 42.6 : 37.835, s.labelW, 3.2);
            // Setting the text sizes an auto-sized caption around the designed box again.
            caption->setText(n == 5       ? QStringLiteral("Não Apreendidas")
                                 : n == 6 ? QStringLiteral("Condenações")
                                          : QStringLiteral("lblMtv1"));
        }
        place(QStringLiteral("rtTxt%1").arg(n), s.cellX, 0, s.cellW, kDetailHeight);
        place(QStringLiteral("txtSigla%1").arg(n), s.textX, kTextTop, s.textW, kTextHeight);
        place(QStringLiteral("ppTot%1").arg(n), s.totFrameX, 0, s.totFrameW, kDetailHeight);
        place(QStringLiteral("txtTot%1").arg(n), s.totX, kTextTop, s.totW, kTextHeight);
    }
    place(QStringLiteral("ppTitProc"), kOriginTitleX, 31.75, kOriginTitleWidth, 5.556);
    place(QStringLiteral("ppTipoCondenacoes"), kOriginTitleX, kSecondRowTop, kOriginTitleWidth, kSecondRowHeight);
    place(QStringLiteral("ppLblProcedencia"), 196.586, 32.8, 25.658, 3.2);
}

void showUnprintedRows(Report &report, const QString &note, bool continues)
{
    auto *label = report.findItem<ReportLabel>(QStringLiteral("ppLblNaoExibidas"));
    auto *where = report.findItem<ReportSystemVariable>(QStringLiteral("ppVarContinuacao"));
    ReportItem *legend = report.findItem(QStringLiteral("ppSubReport2"));
    if (!label || !where || !legend)
        return;
    label->setText(note);
    label->setVisible(!note.isEmpty());
    where->setVisible(!note.isEmpty() && continues);
    double bottom = note.isEmpty() ? kDetailHeight : label->topMm() + label->heightForTextMm(note);
    if (where->isVisible()) {
        // Right after the note's last line, or under it when the page number would not fit there
        // (measured for a page number of four digits).
        const QStringList lines = label->linesFor(note);
        const double lineHeight = lineHeightMm(label->font());
        const double space = textWidthMm(label->font(), QStringLiteral(" "));
        const double lastLine = textWidthMm(label->font(), lines.last()) + space;
        const double needed = textWidthMm(where->font(), where->displayFormat().arg(QStringLiteral("9999")));
        double left = label->leftMm() + lastLine;
        double top = label->topMm() + (lines.size() - 1) * lineHeight;
        if (lastLine + needed > label->widthMm()) {
            left = label->leftMm();
            top += lineHeight;
            bottom = std::max(bottom, top + lineHeight);
        }
        where->setGeometryMm(left, top, needed, label->heightMm());
    }
    // The legend moves down by the room the note takes, and back when there is none.
    legend->setTopMm(kLegendTop + bottom - kDetailHeight);
}

void fitOriginTitle(Report &report, double accumulated, double originEnd)
{
    const double width = accumulated - accumulated * 1.5 / 100;
    ReportItem *title = report.findItem(QStringLiteral("ppTitProc"));
    ReportItem *band = report.findItem(QStringLiteral("ppTipoCondenacoes"));
    ReportItem *titleLabel = report.findItem(QStringLiteral("ppLblProcedencia"));
    if (title && band && titleLabel) {
        title->setWidth(width);
        band->setWidth(width);
        // 98.5 % of the frames' widths, which overlap, can fall short of the last column's edge by
        // up to a millimetre: the title and its grey row then reach that edge. They are never
        // narrower than the 98.5 %, even where the columns end sooner (TOTAL alone in slot 8,
        // whose frame starts left of the title).
        if (originEnd - title->leftMm() > title->widthMm()) {
            title->setWidthMm(originEnd - title->leftMm());
            band->setWidthMm(originEnd - band->leftMm());
        }
        titleLabel->setLeft(title->left() + title->width() / 2 - titleLabel->width() / 2);
    }
}

QStringList slotItemNames(int slot)
{
    return {QStringLiteral("lblMtv%1").arg(slot),   QStringLiteral("rtlbl%1").arg(slot), QStringLiteral("rtTxt%1").arg(slot),
            QStringLiteral("txtSigla%1").arg(slot), QStringLiteral("ppTot%1").arg(slot), QStringLiteral("txtTot%1").arg(slot)};
}

void build(Report &report, ReportPipeline *lots, ReportPipeline *legend)
{
    report.setObjectName(QStringLiteral("ppRelatorio"));
    // What the PDF files and print jobs are called, and who made them.
    report.setTitle(QStringLiteral("R101 - Resumo Desclassificações Rastreabilidade"));
    report.setCreator(QStringLiteral("Módulo de relatórios R101"));
    report.setPaperSize(Report::PaperA4);
    report.setOrientation(QPageLayout::Landscape);
    report.setMarginsMm(QMarginsF(6.35, 6.35, 6.35, 6.35));
    report.setPipeline(lots);
    report.setShowPrintDialog(true);
    report.setAllowPrintToFile(true);
    buildHeader(report.headerBand());
    buildDetail(report.detailBand());
    buildFooter(report.footerBand());
    buildSummary(report.summaryBand(), legend);
    restoreDesignedSlots(report);
    // The column plan writes widths in inches.
    report.setUnits(ReportUnits::Inches);
}

}  // namespace R101Layout
