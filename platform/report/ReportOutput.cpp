// The report's outputs: the printer (after its dialog) and PDF files. Both generate the pages
// first, so a failing generation prints nothing, then paint the cached pages.

#include "platform/report/Report.h"

#include "platform/Errors.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPainter.h"

#include <QApplication>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

void applyPageLayout(QPagedPaintDevice &device, const Report &report)
{
    device.setPageSize(report.pageSize());
    device.setPageOrientation(report.orientation());
    // The report places everything itself, margins included.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Paints the pages that `wanted` accepts (numbered from 1), one per sheet.
template <class Wanted>
void paintPages(QPagedPaintDevice &device, const ReportDocument &document, Wanted wanted, const QString &failure)
{
    QPainter painter;
    ReportPainter pagePainter(document);
    bool started = false;
    const QSizeF paper = document.pageSizeMm();
    for (int i = 0; i < document.pageCount(); ++i) {
        if (!wanted(i + 1))
            continue;
        if (!started) {
            if (!painter.begin(&device))
                throw ModuleError(failure);
            started = true;
        } else {
            device.newPage();
        }
        const QRectF target(0, 0, paper.width() / 25.4 * device.logicalDpiX(),
                            paper.height() / 25.4 * device.logicalDpiY());
        pagePainter.paintPage(painter, i, target);
    }
    if (started && !painter.end())
        throw ModuleError(failure);
}

bool runPrintDialog(QPrinter &printer, bool allowPrintToFile)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // With no active window it stands alone; closing it must not end the host's event loop.
    dialog.setAttribute(Qt::WA_QuitOnClose, false);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange;
    if (allowPrintToFile)
        options |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool Report::print()
{
    if (m_deviceType == printerDevice())
        return printToPrinter();
    generate(); // the viewers showing this report pick the new pages up
    return true;
}

bool Report::printToPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(objectName().isEmpty() ? QStringLiteral("Report") : objectName());
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setFullPage(true);
    applyPageLayout(printer, *this);
    // Without any printer installed the only output is a file: offer the default one.
    if (m_allowPrintToFile && QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(m_defaultFileName);
    if (m_showPrintDialog) {
        const bool accepted = m_printDialog ? m_printDialog(printer) : runPrintDialog(printer, m_allowPrintToFile);
        if (!accepted)
            return false;
    }
    printTo(printer);
    return true;
}

void Report::printTo(QPrinter &printer)
{
    generate();
    printer.setFullPage(true);
    applyPageLayout(printer, *this);
    const QPageRanges ranges = printer.pageRanges();
    const bool allPages = printer.printRange() != QPrinter::PageRange || ranges.isEmpty();
    const QString failure = printer.outputFileName().isEmpty()
        ? QStringLiteral("A impressora \"%1\" não conseguiu imprimir o relatório.").arg(printer.printerName())
        : QStringLiteral("Não foi possível imprimir o relatório no arquivo \"%1\".").arg(printer.outputFileName());
    paintPages(printer, *m_document, [&](int page) { return allPages || ranges.contains(page); }, failure);
}

void Report::exportPdf(const QString &fileName)
{
    generate();
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setTitle(objectName());
    applyPageLayout(writer, *this);
    paintPages(writer, *m_document, [](int) { return true; },
               QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\".").arg(fileName));
}
