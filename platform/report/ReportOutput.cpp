// The report's outputs: the printer (after its dialog) and PDF files. Both generate the pages
// first, so a failing generation prints nothing, then paint the cached pages. A print job shows
// its progress and can be cancelled between pages; the headless PDF export runs to the end.

#include "platform/report/Report.h"

#include "platform/Errors.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/PrintProgress.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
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

// Paints the pages that `wanted` accepts (numbered from 1), one per sheet. `proceed` is asked
// before each page; when it refuses, `cancel` runs while the job is still open and nothing more
// is painted. Returns false when the job was cancelled.
template <class Wanted, class Proceed, class Cancel>
bool paintPages(QPagedPaintDevice &device, const ReportDocument &document, Wanted wanted, const QString &failure,
                Proceed proceed, Cancel cancel)
{
    QPainter painter;
    ReportPainter pagePainter(document);
    bool started = false;
    const QSizeF paper = document.pageSizeMm();
    for (int i = 0; i < document.pageCount(); ++i) {
        if (!wanted(i + 1))
            continue;
        if (!proceed(i + 1)) {
            if (started)
                cancel();
            return false;
        }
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
    return true;
}

bool runPrintDialog(QPrinter &printer, bool allowPrintToFile, const QString &defaultFileName)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // With no active window it stands alone; closing it must not end the host's event loop.
    dialog.setAttribute(Qt::WA_QuitOnClose, false);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintPageRange;
    if (allowPrintToFile)
        options |= QAbstractPrintDialog::PrintToFile;
    dialog.setOptions(options);
    // Printing to a file proposes the report's default file (a PDF in the user's documents)
    // rather than a name in the current folder. The dialog has no API for that: its file box is
    // found by name and left alone where the platform's dialog has none.
    if (printer.outputFileName().isEmpty()) {
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(defaultFileName);
    }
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
        const bool accepted = m_printDialog ? m_printDialog(printer) : runPrintDialog(printer, m_allowPrintToFile, m_defaultFileName);
        if (!accepted)
            return false;
    }
    return printTo(printer);
}

bool Report::printTo(QPrinter &printer)
{
    generate();
    printer.setFullPage(true);
    applyPageLayout(printer, *this);
    const QPageRanges ranges = printer.pageRanges();
    const bool allPages = printer.printRange() != QPrinter::PageRange || ranges.isEmpty();
    const QString failure = printer.outputFileName().isEmpty()
        ? QStringLiteral("A impressora \"%1\" não conseguiu imprimir o relatório.").arg(printer.printerName())
        : QStringLiteral("Não foi possível imprimir o relatório no arquivo \"%1\".").arg(printer.outputFileName());
    auto wanted = [&](int page) { return allPages || ranges.contains(page); };
    int pages = 0;
    for (int page = 1; page <= m_document->pageCount(); ++page)
        pages += wanted(page) ? 1 : 0;
    PrintProgress progress(pages);
    const QString file = printer.outputFileName();
    bool opened = false;
    // The print system drops the job where it can; the painter then closes what was begun.
    auto cancel = [&] {
        opened = true;
        printer.abort();
    };
    const bool done = paintPages(printer, *m_document, wanted, failure, [&](int page) { return progress.beforePage(page); }, cancel);
    // A cancelled job leaves no half-written file behind. A job cancelled before its first page
    // never opened the file, and a file of that name from before stays.
    if (!done && opened && !file.isEmpty())
        QFile::remove(file);
    return done;
}

void Report::exportPdf(const QString &fileName)
{
    generate();
    QPdfWriter writer(fileName);
    writer.setResolution(1200);
    writer.setTitle(objectName());
    applyPageLayout(writer, *this);
    paintPages(writer, *m_document, [](int) { return true; },
               QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\".").arg(fileName), [](int) { return true; }, [] {});
}
