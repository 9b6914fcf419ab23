#pragma once
// A small banded report used by the report engine tests: a header with a title and the line's
// name, one detail line per lot, a summary with totals and a legend sub-report, and a footer with
// the page number. Geometry in millimetres on A4 landscape with 6.35 mm margins:
//   header 20 mm, detail 5 mm, summary 16 mm (grows), footer 5 mm;
//   body from 26.35 mm (below the header) to 198.65 mm (top of the footer): 34 detail lines.

#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportPipeline.h"
#include "platform/report/ReportSubReport.h"
#include "platform/report/ReportTextItems.h"

#include <QFont>
#include <QList>
#include <QTest>

namespace kit {

// Pages store positions as floats: a micrometre is plenty for print.
inline bool sameMm(double a, double b)
{
    return qAbs(a - b) < 1e-3;
}
inline bool sameMm(const QPointF &a, const QPointF &b)
{
    return sameMm(a.x(), b.x()) && sameMm(a.y(), b.y());
}
inline bool sameMm(const QRectF &a, const QRectF &b)
{
    return sameMm(a.topLeft(), b.topLeft()) && sameMm(a.bottomRight(), b.bottomRight());
}
template <class T>
QString describe(const T &value)
{
    char *text = QTest::toString(value);
    const QString out = QString::fromUtf8(text);
    delete[] text;
    return out;
}
#define COMPARE_MM(actual, expected)                                                                                             \
    do {                                                                                                                         \
        if (!kit::sameMm((actual), (expected)))                                                                                  \
            QFAIL(qPrintable(QString("%1 is %2, expected %3").arg(#actual, kit::describe(actual), kit::describe(expected))));    \
    } while (false)

constexpr double kMargin = 6.35;
constexpr double kBodyTop = kMargin + 20.0;
constexpr double kFooterTop = 210.0 - kMargin - 5.0;
constexpr double kDetailHeight = 5.0;
constexpr int kRowsPerPage = 34;

struct SmallReport {
    Report report;
    MemoryPipeline lots{{"LOTE", "LINHA", "QTDE", "VALOR"}};
    MemoryPipeline legend{{"SIGLA", "DESCRICAO"}};
    ReportSubReport *legendReport = nullptr;

    SmallReport()
    {
        report.setObjectName("rptTest");
        report.setPaperSize(Report::PaperA4);
        report.setOrientation(QPageLayout::Landscape);
        report.setMarginsMm(QMarginsF(kMargin, kMargin, kMargin, kMargin));
        report.setPipeline(&lots);

        ReportBand *header = report.headerBand();
        header->setHeightMm(20);
        header->setCanGrow(true);
        auto *title = new ReportLabel(header, "lblTitle");
        title->setGeometryMm(0, 2, 120, 6);
        title->setFont(QFont("Arial", 14, QFont::Bold));
        title->setText("Resumo de teste");
        auto *frame = new ReportShape(header, "shpFrame");
        frame->setGeometryMm(0, 10, report.printableWidthMm(), 8);
        frame->setFillColor(QColor(238, 238, 238));
        auto *line = new ReportDataText(header, "txtLinha");
        line->setGeometryMm(2, 11, 60, 5);
        line->setFieldName("LINHA");

        ReportBand *detail = report.detailBand();
        detail->setHeightMm(kDetailHeight);
        auto *cell = new ReportShape(detail, "shpLote");
        cell->setGeometryMm(0, 0, 30, kDetailHeight);
        auto *lot = new ReportDataText(detail, "txtLote");
        lot->setGeometryMm(1, 0.8, 28, 4);
        lot->setFieldName("LOTE");
        addNumber(detail, "txtQtde", 40, "QTDE", "#,0;-#,0", false);
        addNumber(detail, "txtValor", 70, "VALOR", "#,0.0;-#,0.0", false);

        ReportBand *summary = report.summaryBand();
        summary->setHeightMm(16);
        summary->setCanGrow(true);
        auto *total = new ReportLabel(summary, "lblTotal");
        total->setGeometryMm(1, 0.8, 20, 4);
        total->setText("TOTAL");
        addNumber(summary, "calcQtde", 40, "QTDE", "#,0;-#,0", true);
        addNumber(summary, "calcValor", 70, "VALOR", "#,0.0;-#,0.0", true);
        legendReport = new ReportSubReport(summary, "subLegenda");
        legendReport->setGeometryMm(0, 7, 150, 5);
        legendReport->setKeepTogether(true);
        Report *child = legendReport->childReport();
        child->setPipeline(&legend);
        child->titleBand()->setHeightMm(8);
        auto *legendTitle = new ReportLabel(child->titleBand(), "lblLegenda");
        legendTitle->setGeometryMm(1, 1, 40, 5);
        legendTitle->setText("Legenda");
        child->detailBand()->setHeightMm(5);
        auto *sigla = new ReportDataText(child->detailBand(), "txtSigla");
        sigla->setGeometryMm(1, 0.5, 20, 4);
        sigla->setFieldName("SIGLA");
        auto *descricao = new ReportDataText(child->detailBand(), "txtDescricao");
        descricao->setGeometryMm(25, 0.5, 100, 4);
        descricao->setFieldName("DESCRICAO");

        ReportBand *footer = report.footerBand();
        footer->setHeightMm(5);
        auto *rule = new ReportLine(footer, "lnFooter");
        rule->setGeometryMm(0, 0, report.printableWidthMm(), 1);
        auto *caption = new ReportLabel(footer, "lblPag");
        caption->setGeometryMm(240, 0.5, 10, 4);
        caption->setText("Pag.:");
        auto *page = new ReportSystemVariable(footer, "varPagina");
        page->setVariable(ReportSystemVariable::PageNumber);
        page->setGeometryMm(250, 0.5, 30, 4);
        page->setAlignment(Qt::AlignRight);
    }

    static void addNumber(ReportBand *band, const char *name, double x, const char *field, const char *mask, bool sum)
    {
        ReportTextItem *item = nullptr;
        if (sum) {
            auto *calc = new ReportDataCalc(band, name);
            calc->setFieldName(field);
            calc->setDisplayFormat(mask);
            item = calc;
        } else {
            auto *text = new ReportDataText(band, name);
            text->setFieldName(field);
            text->setDisplayFormat(mask);
            item = text;
        }
        item->setGeometryMm(x, 0.8, 25, 4);
        item->setAlignment(Qt::AlignRight);
    }

    // Lots numbered from 1, QTDE = 10 x lot, VALOR = lot + 0.5.
    void addLots(int count)
    {
        for (int i = 1; i <= count; ++i)
            lots.addRow({QString("L%1").arg(i), "Linha 1", qlonglong(10 * i), i + 0.5});
    }

    void addLegend(int count)
    {
        for (int i = 1; i <= count; ++i)
            legend.addRow({QString("S%1").arg(i), QString("Destino %1").arg(i)});
    }
};

inline QList<PageElement> named(const ReportDocument &document, int page, const QString &name)
{
    QList<PageElement> out;
    for (const PageElement &e : document.elements(page)) {
        if (e.itemName == name)
            out.append(e);
    }
    return out;
}

inline QStringList textsNamed(const ReportDocument &document, int page, const QString &name)
{
    QStringList out;
    for (const PageElement &e : named(document, page, name)) {
        if (e.kind == PageElement::Text)
            out.append(e.text);
    }
    return out;
}

// Page index (0-based) of the first text element of that name, or -1.
inline int pageOf(const ReportDocument &document, const QString &name)
{
    for (int p = 0; p < document.pageCount(); ++p) {
        if (!named(document, p, name).isEmpty())
            return p;
    }
    return -1;
}

}  // namespace kit
