// The report's outputs: the printer (after its dialog) and PDF files. Both paint each page as
// the generation finishes it and let it go, so a report of thousands of pages costs no more
// memory than one of ten; the pages cached for the viewers are left as they are. A print job
// goes through Qt's printer (a job printed to a file through Qt's PDF writer onto an OutputFile),
// shows its progress and can be cancelled between pages; the PDF export is written by
// ReportPdfWriter (cairo) and runs to the end. Every file is written through OutputFile.

#include "platform/report/Report.h"

#include "platform/core/Errors.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPdfWriter.h"
#include "platform/report/PrintProgress.h"
#include "platform/core/OutputFile.h"
#include "platform/core/FileWriteFailure.h"
#include "platform/core/UserChoices.h"

#include <QApplication>
#include <QLineEdit>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <functional>
#include <memory>

namespace {

void applyPageLayout(QPagedPaintDevice &device, const Report &report)
{
    device.setPageSize(report.pageSize());
    device.setPageOrientation(report.orientation());
    // The report places everything itself, margins included.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Paints the pages handed over by a streaming generation, one per sheet. The painter opens on
// the first page, so a job stopped before it has sent nothing.
class PageOutput {
public:
    // `failure` words the error when the device refuses the job, at the time it does.
    PageOutput(QPagedPaintDevice &device, std::function<QString()> failure) : m_device(device), m_failure(std::move(failure)) {}

    bool started() const { return m_painter.isActive(); }

    void paint(const ReportDocument &document, int pageIndex)
    {
        if (!m_pagePainter) {
            if (!m_painter.begin(&m_device))
                throw ModuleError(m_failure());
            m_pagePainter = std::make_unique<ReportPainter>(document);
        } else {
            m_device.newPage();
        }
        const QSizeF paper = document.pageSizeMm();
        const QRectF target(0, 0, paper.width() / 25.4 * m_device.logicalDpiX(), paper.height() / 25.4 * m_device.logicalDpiY());
        m_pagePainter->paintPage(m_painter, pageIndex, target);
    }

    void finish()
    {
        if (m_painter.isActive() && !m_painter.end())
            throw ModuleError(m_failure());
    }

    // Closes a job that was dropped; what the device says about it no longer matters.
    void abandon()
    {
        if (m_painter.isActive())
            m_painter.end();
    }

private:
    QPagedPaintDevice &m_device;
    std::function<QString()> m_failure;
    QPainter m_painter;
    std::unique_ptr<ReportPainter> m_pagePainter;
};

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

}  // namespace

bool Report::print()
{
    if (m_deviceType == printerDevice())
        return printToPrinter();
    generate();  // the viewers showing this report pick the new pages up
    return true;
}

bool Report::printToPrinter()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDuplex(QPrinter::DuplexNone);
    printer.setFullPage(true);
    applyPageLayout(printer, *this);
    m_jobCancelled = false;
    const QString proposed = defaultFileName();
    // Without any printer installed the only output is a file: offer the default one.
    if (m_allowPrintToFile && QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(proposed);
    if (m_showPrintDialog) {
        const bool accepted = m_printDialog ? m_printDialog(printer) : runPrintDialog(printer, m_allowPrintToFile, proposed);
        if (!accepted)
            return false;
        // A file chosen in the dialog: the next save dialog starts in its folder.
        if (!printer.outputFileName().isEmpty())
            UserChoices::rememberSavedFile(printer.outputFileName());
    }
    return printTo(printer);
}

bool Report::printTo(QPrinter &printer)
{
    m_jobCancelled = false;
    printer.setDocName(pdfTitle());
    printer.setCreator(m_creator);
    printer.setFullPage(true);
    applyPageLayout(printer, *this);
    const QPageRanges ranges = printer.pageRanges();
    const bool allPages = printer.printRange() != QPrinter::PageRange || ranges.isEmpty();
    const QString outputFile = printer.outputFileName();
    const QString printerName = printer.printerName();
    auto wanted = [&](int page) { return allPages || ranges.contains(page); };
    // A first pass counts the pages and keeps none of them: the progress knows the job's size
    // from its first page, and a generation that fails does so before anything is printed.
    const int total = ReportGenerator(*this).run([](const ReportDocument &, int) { return true; });
    int pages = 0;
    for (int page = 1; page <= total; ++page)
        pages += wanted(page) ? 1 : 0;
    PrintProgress progress(pages);

    // Printing to a file is a PDF written as every output of the module is (OutputFile): a job
    // that fails or is cancelled leaves no partial file and a file of that name from before as
    // it was. The printer's set-up (paper, resolution, pages) is the dialog's.
    std::unique_ptr<OutputFile> file;
    std::unique_ptr<QPdfWriter> pdf;
    if (!outputFile.isEmpty()) {
        file = std::make_unique<OutputFile>(outputFile, [](const QString &path, const QString &reason) {
            return QStringLiteral("Não foi possível imprimir o relatório no arquivo \"%1\": %2.").arg(path, reason);
        });
        file->start();
        pdf = std::make_unique<QPdfWriter>(file.get());
        pdf->setResolution(printer.resolution());
        pdf->setTitle(pdfTitle());
        pdf->setCreator(m_creator);
        pdf->setPageLayout(printer.pageLayout());
    }
    auto failure = [&] {
        if (file)
            return QStringLiteral("Não foi possível imprimir o relatório no arquivo \"%1\": %2.")
                .arg(outputFile, file->writeFailure());
        return QStringLiteral("A impressora \"%1\" não conseguiu imprimir o relatório.").arg(printerName);
    };
    PageOutput output(pdf ? static_cast<QPagedPaintDevice &>(*pdf) : static_cast<QPagedPaintDevice &>(printer), failure);
    // The print system drops the job where it can. A job stopped before its first page has sent
    // nothing.
    auto dropJob = [&] {
        if (!output.started())
            return;
        if (!pdf)
            printer.abort();
        output.abandon();
    };
    bool cancelled = false;
    try {
        ReportGenerator(*this).run([&](const ReportDocument &document, int index) {
            if (!wanted(index + 1))
                return true;
            if (!progress.beforePage()) {
                cancelled = true;
                return false;
            }
            output.paint(document, index);
            return true;
        });
        if (cancelled) {
            dropJob();
            m_jobCancelled = true;
            return false;
        }
        output.finish();
        if (file)
            file->commit();
    } catch (...) {
        dropJob();
        throw;
    }
    return true;
}

int Report::exportPdf(const QString &fileName)
{
    int pages = 0;
    // Every failure names the file and why it could not be written.
    const auto wording = [](const QString &path, const QString &reason) {
        return QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\": %2.").arg(path, reason);
    };
    // Written through OutputFile: a generation that fails half-way leaves no partial file, and a
    // file of that name from before stays byte for byte.
    auto write = [&](const std::function<void(OutputFile &)> &pages) {
        OutputFile file(fileName, wording);
        file.start();
        pages(file);
        file.commit();
    };
    try {
        write([&](OutputFile &file) {
            const QSizeF points = pageSize().sizePoints();
            ReportPdfWriter writer(file, m_orientation == QPageLayout::Landscape ? points.transposed() : points, pdfTitle(),
                                   m_creator);
            ReportGenerator(*this).run([&](const ReportDocument &document, int index) {
                if (!writer.paintPage(document, index))
                    file.failWriting();
                pages = index + 1;
                return true;
            });
            if (!writer.finish())
                file.failWriting();
        });
    } catch (const ReportPdfWriter::UnsupportedFont &) {
        // A font cairo cannot be given as Qt shaped it: Qt's own engine writes the file.
        write([&](OutputFile &file) {
            QPdfWriter writer(&file);
            writer.setResolution(1200);
            writer.setTitle(pdfTitle());
            writer.setCreator(m_creator);
            applyPageLayout(writer, *this);
            PageOutput output(writer, [&] { return wording(fileName, file.writeFailure()); });
            ReportGenerator(*this).run([&](const ReportDocument &document, int index) {
                output.paint(document, index);
                pages = index + 1;
                return true;
            });
            output.finish();
        });
    }
    return pages;
}
