#pragma once
// A banded report: page set-up, five bands with their items, a data pipeline, and the pages it
// generates. Generation runs in one pass (page numbers are known, the page count is not while
// printing) and fills display lists in millimetres. generate() keeps them cached for the viewers
// until the next generation; the printer and the PDF file generate on their own and paint each
// page as it is finished, keeping none, and leave the cached pages alone.
//
// Order of one generation: the report's beforePrint, the pipeline's first row; then per page the
// header (with the title below it on the first page), one detail band per row, the summary after
// the last row, and the footer at the bottom of the page. A band that does not fit above the
// footer starts a new page. A pipeline with no rows gives one blank page. Without a pipeline the
// detail band prints once. A report may print its rows again after its summary (printAgain): a
// table too wide for the page continues there. An exception from any beforePrint stops the
// generation, leaves the previous pages in place and reaches the caller.

#include "platform/report/ReportBand.h"
#include "platform/report/ReportUnits.h"

#include <QDateTime>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <functional>
#include <memory>

class QPrinter;
class ReportDocument;
class ReportItem;
class ReportPipeline;

class Report : public QObject {
    Q_OBJECT
public:
    // Printer paper codes accepted by setPaperSize().
    enum Paper { PaperLetter = 1, PaperLegal = 5, PaperA3 = 8, PaperA4 = 9, PaperA5 = 11 };
    Q_ENUM(Paper)

    static QString screenDevice() { return QStringLiteral("Screen"); }
    static QString printerDevice() { return QStringLiteral("Printer"); }

    explicit Report(QObject *parent = nullptr);
    ~Report() override;

    // Page set-up. Paper sizes are given portrait; the orientation turns them.
    int paperSize() const { return m_paperSize; }
    void setPaperSize(int paperCode);  // ModuleError for a code not in Paper
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setOrientation(QPageLayout::Orientation orientation) { m_orientation = orientation; }
    QSizeF pageSizeMm() const;  // as printed, orientation applied
    QPageSize pageSize() const;
    QMarginsF marginsMm() const { return m_marginsMm; }
    void setMarginsMm(const QMarginsF &margins) { m_marginsMm = margins; }
    double printableWidthMm() const;

    // Unit of item and band geometry accessors; a child report follows its parent.
    ReportUnits units() const;
    void setUnits(ReportUnits units) { m_units = units; }

    // "Screen" or "Printer": what print() does (see there).
    QString deviceType() const { return m_deviceType; }
    void setDeviceType(const QString &deviceType);  // ModuleError for any other text

    // The rows printed by the detail band. Not owned; it must outlive every generation.
    ReportPipeline *pipeline() const { return m_pipeline; }
    void setPipeline(ReportPipeline *pipeline) { m_pipeline = pipeline; }

    ReportBand *band(ReportBand::Kind kind) const;
    ReportBand *titleBand() const { return band(ReportBand::Title); }
    ReportBand *headerBand() const { return band(ReportBand::Header); }
    ReportBand *detailBand() const { return band(ReportBand::Detail); }
    ReportBand *summaryBand() const { return band(ReportBand::Summary); }
    ReportBand *footerBand() const { return band(ReportBand::Footer); }

    // The item of that name in any band, sub-reports' child reports included; nullptr when none.
    ReportItem *findItem(const QString &name) const;
    template <class T>
    T *findItem(const QString &name) const
    {
        return qobject_cast<T *>(findItem(name));
    }

    // The report the sub-report holding this one belongs to; nullptr for a main report.
    Report *parentReport() const;

    // Runs at the start of every generation, before the pipeline is opened.
    std::function<void()> beforePrint;
    // Runs after each printing of the summary, given how many times the rows have been printed
    // in this generation (1 after the first). Returning true prints the rows and the summary once
    // more, from the first row, starting on a new page under the header: the report rearranges
    // its items here for what follows (the columns of a table that did not fit, say), and the
    // header of the new page shows them. Page numbers run on; sums start again from zero.
    // Unset, or returning false, ends the generation.
    std::function<bool(int timesPrinted)> printAgain;
    // Runs as each page of a generation begins, with its number (any generation: the viewers',
    // a PDF's, the printer's); a window shows how far a long one got with it.
    std::function<void(int page)> pageStarted;

    // The report's caption: the title of the PDF files and print jobs it makes (its name when
    // empty). The creator names who made them: the module the report belongs to.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString creator() const { return m_creator; }
    void setCreator(const QString &creator) { m_creator = creator; }

    // Output settings for the printer.
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool show) { m_showPrintDialog = show; }
    bool allowPrintToFile() const { return m_allowPrintToFile; }
    void setAllowPrintToFile(bool allow) { m_allowPrintToFile = allow; }
    // The PDF file offered when printing to a file or saving a PDF: a bare name ("Relatorio.pdf"
    // unless set) goes into the folder the user last saved in, else the documents folder
    // (UserChoices), looked up when it is offered; a path is offered as it is.
    QString defaultFileName() const;
    void setDefaultFileName(const QString &fileName) { m_defaultFileName = fileName; }
    // The emission date and time every output of one run prints (the preview, the printer, a
    // PDF): set by whoever starts the run. Unset, each generation takes the clock as it starts.
    QDateTime printDateTime() const { return m_printDateTime; }
    void setPrintDateTime(const QDateTime &when) { m_printDateTime = when; }
    // Replaces the modal print dialog: it receives the set-up printer and returns false to
    // cancel. Tests use it to choose the output file or a page range.
    using PrintDialog = std::function<bool(QPrinter &)>;
    void setPrintDialog(PrintDialog dialog) { m_printDialog = std::move(dialog); }

    // Generates the pages anew, replacing the cached ones, and emits generated().
    void generate();
    // The cached pages of the last successful generation; null before the first one.
    std::shared_ptr<const ReportDocument> document() const { return m_document; }
    void clearPages();

    // Device "Screen": generates the pages for the viewers showing this report. Device "Printer":
    // printToPrinter(). Returns false when the user cancelled the print dialog or the job.
    bool print();
    // Shows the print dialog (when showPrintDialog() is on), then generates and prints. Returns
    // false, printing and generating nothing, when the dialog is cancelled; false too when the
    // job is cancelled from its progress dialog.
    bool printToPrinter();
    // Generates and prints on a printer the caller has set up, honouring its page range, with a
    // progress dialog ("Imprimindo página N de M", "Cancelar"). Cancelling sends no further page,
    // aborts the job and removes a partly written output file; returns false then. A first
    // generation counts the pages (for the progress), a second one prints them.
    bool printTo(QPrinter &printer);
    // True when the last print job was cancelled from its progress dialog (not from the print
    // dialog, which sends nothing): the caller tells the user so.
    bool jobCancelled() const { return m_jobCancelled; }
    // Generates and writes every page to a PDF file, fonts embedded, and returns the number of
    // pages written. A failure (of the generation or the file) leaves no file, or the earlier
    // one, behind.
    int exportPdf(const QString &fileName);

signals:
    void generated();

private:
    QString pdfTitle() const { return m_title.isEmpty() ? objectName() : m_title; }

    QString m_title;
    QString m_creator;
    int m_paperSize = PaperA4;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    QMarginsF m_marginsMm{6.35, 6.35, 6.35, 6.35};
    ReportUnits m_units = ReportUnits::Millimetres;
    QString m_deviceType = screenDevice();
    ReportPipeline *m_pipeline = nullptr;
    ReportBand *m_bands[5];
    bool m_showPrintDialog = true;
    bool m_allowPrintToFile = true;
    QString m_defaultFileName = QStringLiteral("Relatorio.pdf");
    QDateTime m_printDateTime;
    bool m_jobCancelled = false;
    PrintDialog m_printDialog;
    std::shared_ptr<const ReportDocument> m_document;
};
