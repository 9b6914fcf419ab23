// Outputs of the report engine: PDF files, the printer with its dialog and page range, and the
// painter shared by every device.

#include "ReportTestKit.h"

#include "platform/core/Errors.h"
#include "platform/report/FontFaces.h"
#include "platform/report/PdfPageCount.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportPageWalk.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ShapingFont.h"
#include "platform/report/TextMetrics.h"
#include "platform/report/TextShaper.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/UserChoices.h"
#include "platform/core/UserFolders.h"
#include "tests/fixtures/SmallDisk.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <sys/stat.h>

using namespace kit;

namespace {

// Runs a poppler tool on a PDF and returns its standard output.
QString poppler(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString("<%1 failed: %2>").arg(tool, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &file)
{
    return poppler("pdftotext", {"-layout", file, "-"});
}

int pdfPages(const QString &file)
{
    const QString info = poppler("pdfinfo", {file});
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The glyphs of shaped runs, one after the other, with the font each comes from.
struct Glyphs {
    QList<quint32> indexes;
    QList<QPointF> positions;
    QStringList fonts;
};

Glyphs glyphsOf(const QList<QGlyphRun> &runs)
{
    Glyphs glyphs;
    for (const QGlyphRun &run : runs) {
        glyphs.indexes += run.glyphIndexes();
        glyphs.positions += run.positions();
        const QString font = QString("%1 %2 %3px, flags %4")
                                 .arg(run.rawFont().familyName(), run.rawFont().styleName())
                                 .arg(run.rawFont().pixelSize())
                                 .arg(int(run.flags()));
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
            glyphs.fonts << font;
    }
    return glyphs;
}

}  // namespace

class TestReportOutput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        FormatSettings::global() = FormatSettings::fromLocale(QLocale::c());
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
            QSKIP("poppler-utils (pdftotext, pdfinfo) is not installed");
        QVERIFY(m_dir.isValid());
    }

    void pdfReadsBackWithTheLocaleSeparators()
    {
        SmallReport r;
        r.lots.addRow({"L1", "Câmara Frigorífica", qlonglong(1500), 1234.5});
        r.lots.addRow({"L2", "Linha Norte", qlonglong(20), 0.5});
        r.addLegend(2);
        const QString file = m_dir.filePath("report.pdf");
        r.report.exportPdf(file);
        QCOMPARE(pdfPages(file), 1);
        const QString text = pdfText(file);
        QVERIFY2(text.contains("Resumo de teste"), qPrintable(text));
        QVERIFY(text.contains("Câmara Frigorífica"));
        QVERIFY(text.contains(QRegularExpression("L1\\s+1.500\\s+1.234,5")));
        QVERIFY(text.contains(QRegularExpression("L2\\s+20\\s+0,5")));
        QVERIFY(text.contains(QRegularExpression("TOTAL\\s+1.520\\s+1.235,0")));
        QVERIFY(text.contains(QRegularExpression("S2\\s+Destino 2")));
        QVERIFY(text.contains(QRegularExpression("Pag.:\\s+1")));
        // Arial is embedded as its metric-compatible substitute, a subset with its text mapping.
        const QString fonts = poppler("pdffonts", {file});
        QVERIFY2(fonts.contains(QRegularExpression("LiberationSans-Bold\\s.*yes\\s+yes\\s+yes")), qPrintable(fonts));
    }

    void pdfHasOnePagePerGeneratedPage()
    {
        SmallReport r;
        r.addLots(3 * kRowsPerPage + 1);
        r.addLegend(3);
        r.report.generate();
        const auto shown = r.report.document();
        const QString file = m_dir.filePath("four.pdf");
        r.report.exportPdf(file);
        // The export generates on its own and leaves the viewers' pages as they were.
        QCOMPARE(r.report.document(), shown);
        QCOMPARE(pdfPages(file), 4);
        const QStringList pages = pdfText(file).split('\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 4);
        for (int page = 0; page < 4; ++page) {
            QVERIFY2(pages[page].contains(QRegularExpression(QString("L%1\\s").arg(page * kRowsPerPage + 1))),
                     qPrintable(pages[page]));
            QVERIFY(pages[page].contains(QRegularExpression(QString("Pag.:\\s+%1\\s").arg(page + 1))));
        }
        QVERIFY(pages[3].contains(QRegularExpression("S3\\s+Destino 3")));
    }

    void printingHonoursTheDialogsPageRange()
    {
        SmallReport r;
        r.addLots(2 * kRowsPerPage + 1);
        r.report.setDeviceType(Report::printerDevice());
        const QString file = m_dir.filePath("range.pdf");
        bool asked = false;
        r.report.setPrintDialog([&](QPrinter &printer) {
            asked = true;
            // The printer arrives set up for the report's paper.
            if (printer.pageLayout().orientation() != QPageLayout::Landscape)
                return false;
            printer.setOutputFileName(file);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 2);
            return true;
        });
        QVERIFY(r.report.print());
        QVERIFY(asked);
        QCOMPARE(pdfPages(file), 1);
        const QString text = pdfText(file);
        QVERIFY(text.contains(QRegularExpression(QString("L%1\\s").arg(kRowsPerPage + 1))));
        QVERIFY(!text.contains(QRegularExpression("L1\\s")));
        QVERIFY(text.contains(QRegularExpression("Pag.:\\s+2")));
    }

    void cancellingTheDialogPrintsNothing()
    {
        SmallReport r;
        r.addLots(3);
        r.report.setDeviceType(Report::printerDevice());
        int generations = 0;
        r.report.beforePrint = [&] { ++generations; };
        const QString file = m_dir.filePath("cancelled.pdf");
        r.report.setPrintDialog([&](QPrinter &printer) {
            printer.setOutputFileName(file);
            return false;
        });
        QVERIFY(!r.report.print());
        QCOMPARE(generations, 0);
        QVERIFY(!QFile::exists(file));
        QVERIFY(!r.report.document());
    }

    void aPrintJobShowsItsPagesAndCanBeCancelled_data()
    {
        QTest::addColumn<int>("cancelAt");
        // Either way an earlier file of that name stays: a partly written job never takes it.
        QTest::newRow("at page 2") << 2;
        QTest::newRow("before page 1") << 1;
    }
    void aPrintJobShowsItsPagesAndCanBeCancelled()
    {
        QFETCH(int, cancelAt);
        SmallReport r;
        r.addLots(2 * kRowsPerPage + 1);
        r.report.setDeviceType(Report::printerDevice());
        QString file = m_dir.filePath(QString("cancelled-job-%1.pdf").arg(cancelAt));
        {
            QFile earlier(file);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        r.report.setPrintDialog([&](QPrinter &printer) {
            printer.setOutputFileName(file);
            return true;
        });
        // Watches the job's dialog as it updates and clicks "Cancelar" at the second page. The
        // bar stands where the text says: page N of 3 is N thirds of the way.
        QStringList announced;
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
            if (!progress || !progress->isVisible())
                return;
            const QString state =
                QString("%1 (%2/%3)").arg(progress->labelText()).arg(progress->value()).arg(progress->maximum());
            if (announced.isEmpty() || announced.last() != state)
                announced << state;
            if (progress->labelText() == QString("Imprimindo página %1 de 3").arg(cancelAt)) {
                const QList<QPushButton *> buttons = progress->findChildren<QPushButton *>();
                for (QPushButton *button : buttons) {
                    if (button->text() == "Cancelar")
                        QTest::mouseClick(button, Qt::LeftButton);
                }
            }
        });
        watch.start();
        QVERIFY(!r.report.print());
        watch.stop();
        QVERIFY(r.report.jobCancelled());
        QStringList expected;
        for (int page = 1; page <= cancelAt; ++page)
            expected << QString("Imprimindo página %1 de 3 (%1/3)").arg(page);
        QCOMPARE(announced, expected);
        {
            QFile earlier(file);
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        }
        QCOMPARE(QDir(m_dir.path()).entryList({".r101-*"}, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QApplication::activeModalWidget());
        // Printing keeps no pages: the viewers' cache is as it was (none here).
        QVERIFY(!r.report.document());

        // The next job runs to its end.
        file = m_dir.filePath(QString("next-job-%1.pdf").arg(cancelAt));
        QVERIFY(r.report.print());
        QVERIFY(!r.report.jobCancelled());
        QCOMPARE(pdfPages(file), 3);
    }

    void printingToAFileProposesTheReportsFileInTheLastFolder()
    {
        SmallReport r;
        r.addLots(1);
        r.report.setDeviceType(Report::printerDevice());
        QString proposed = "<no print dialog>";
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto *file = dialog->findChild<QLineEdit *>("filename");
            proposed = file ? file->text() : "<no file box>";
            dialog->reject();
        });
        watch.start();
        // Nothing saved yet: the documents folder, under a Portuguese name.
        UserChoices::remove(UserChoices::kSaveFolderKey);
        QVERIFY(!r.report.print());
        QCOMPARE(proposed, QDir(UserFolders::documents()).filePath("Relatorio.pdf"));
        QVERIFY(!r.report.jobCancelled());  // a dialog given up sent nothing to cancel

        // A file printed into a folder makes that folder the next proposal, under the report's
        // own name; a folder that has gone since is not proposed.
        QTemporaryDir chosen;
        r.report.setDefaultFileName("R101-1-2027-01-03.pdf");
        r.report.setPrintDialog([&](QPrinter &printer) {
            printer.setOutputFileName(chosen.filePath("impresso.pdf"));
            return true;
        });
        QVERIFY(r.report.print());
        r.report.setPrintDialog({});
        QVERIFY(!r.report.print());
        QCOMPARE(proposed, QDir(chosen.path()).filePath("R101-1-2027-01-03.pdf"));
        chosen.remove();
        QVERIFY(!r.report.print());
        QCOMPARE(proposed, QDir(UserFolders::documents()).filePath("R101-1-2027-01-03.pdf"));
        watch.stop();
    }

    void screenDeviceOnlyGenerates()
    {
        SmallReport r;
        r.addLots(3);
        bool dialog = false;
        r.report.setPrintDialog([&](QPrinter &) { return dialog = true; });
        QSignalSpy generated(&r.report, &Report::generated);
        QVERIFY(r.report.print());
        QVERIFY(!dialog);
        QCOMPARE(generated.count(), 1);
        QCOMPARE(r.report.document()->pageCount(), 1);
    }

    void withoutPrintersTheDefaultFileIsUsed()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has printers installed");
        SmallReport r;
        r.addLots(1);
        r.report.setDeviceType(Report::printerDevice());
        r.report.setShowPrintDialog(false);
        r.report.setDefaultFileName(m_dir.filePath("Report.pdf"));
        QVERIFY(r.report.print());
        QCOMPARE(pdfPages(m_dir.filePath("Report.pdf")), 1);
    }

    void aFailedGenerationWritesNoFile_data()
    {
        QTest::addColumn<int>("failingLot");
        QTest::addColumn<bool>("earlierFile");
        QTest::newRow("at the first lot") << 1 << false;
        // Two pages are painted by then: the partly written file must not take the name.
        QTest::newRow("on the third page, over an earlier file") << 2 * kRowsPerPage + 5 << true;
    }
    void aFailedGenerationWritesNoFile()
    {
        QFETCH(int, failingLot);
        QFETCH(bool, earlierFile);
        SmallReport r;
        r.addLots(3 * kRowsPerPage);
        int lot = 0;
        r.report.detailBand()->beforePrint = [&] {
            if (++lot == failingLot)
                throw ModuleError("no rows today");
        };
        const QString file = m_dir.filePath(QString("failed-%1.pdf").arg(failingLot));
        if (earlierFile) {
            QFile earlier(file);
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("earlier");
        }
        QVERIFY_THROWS_EXCEPTION(ModuleError, r.report.exportPdf(file));
        QCOMPARE(QFile::exists(file), earlierFile);
        if (earlierFile) {
            QFile earlier(file);
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        }
        QCOMPARE(QDir(m_dir.path()).entryList({QString("failed-%1.pdf*").arg(failingLot)}, QDir::Files).size(),
                 earlierFile ? 1 : 0);
    }

    void anUnwritableFileIsReported()
    {
        SmallReport r;
        r.addLots(1);
        const QString file = m_dir.filePath("no/such/folder/report.pdf");
        try {
            r.report.exportPdf(file);
            QFAIL("no error for an unwritable file");
        } catch (const ModuleError &e) {
            QVERIFY2(e.message().contains(file), qPrintable(e.message()));
            QVERIFY2(e.message().contains("no/such/folder não existe"), qPrintable(e.message()));
        }
        // Printing to such a file says the same.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(file);
        try {
            r.report.printTo(printer);
            QFAIL("no error for an unwritable file");
        } catch (const ModuleError &e) {
            QVERIFY2(e.message().contains("no/such/folder não existe"), qPrintable(e.message()));
        }
    }

    // The page count the archive takes from a file is the one an independent reader (poppler)
    // finds, in the files of both PDF writers (cairo's export, Qt's print to a file); a file
    // where it cannot be found gives none.
    void pageCountsFromTheFile()
    {
        SmallReport r;
        r.addLots(2 * kRowsPerPage + 1);
        const QString exported = m_dir.filePath("count-exported.pdf");
        r.report.exportPdf(exported);
        QPrinter printer(QPrinter::HighResolution);
        const QString printed = m_dir.filePath("count-printed.pdf");
        printer.setOutputFileName(printed);
        QVERIFY(r.report.printTo(printer));
        for (const QString &file : {exported, printed}) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QCOMPARE(PdfPageCount::of(bytes), std::optional<int>(pdfPages(file)));
            QCOMPARE(pdfPages(file), 3);
            QCOMPARE(PdfPageCount::of(bytes.left(bytes.indexOf("/Catalog"))), std::nullopt);
        }
        QCOMPARE(PdfPageCount::of("PK\x03\x04 not a PDF"), std::nullopt);
    }

    // A PDF export and a print job sent to a file write as every output does: a FIFO is refused
    // and stays one, and a full disk leaves the earlier file byte for byte
    // with the system's reason (not a guess from the folder's rights).
    void filesAreNeverWrittenInPlace_data()
    {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("PDF over a FIFO") << false << false;
        QTest::newRow("print job over a FIFO") << true << false;
        QTest::newRow("PDF on a full disk") << false << true;
        QTest::newRow("print job on a full disk") << true << true;
    }
    void filesAreNeverWrittenInPlace()
    {
        QFETCH(bool, print);
        QFETCH(bool, fullDisk);
        SmallReport r;
        r.addLots(3 * kRowsPerPage);
        std::unique_ptr<SmallDisk> disk;
        QString file = m_dir.filePath(print ? "job.fifo" : "pdf.fifo");
        const QByteArray earlier(20000, 'e');
        if (fullDisk) {
            disk = std::make_unique<SmallDisk>(48 * 1024);
            if (!disk->mounted())
                QSKIP(qPrintable(disk->skipReason()));
            file = disk->filePath("keep.pdf");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
            f.close();
            disk->fill();
        } else {
            QFile::remove(file);
            QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0644) == 0);
        }
        QString message;
        try {
            if (print) {
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFileName(file);
                r.report.printTo(printer);
            } else {
                r.report.exportPdf(file);
            }
            QFAIL("the write did not fail");
        } catch (const ModuleError &e) {
            message = e.message();
        }
        const QString said = print ? QString("Não foi possível imprimir o relatório no arquivo \"%1\": ").arg(file)
                                   : QString("Não foi possível gravar o arquivo PDF \"%1\": ").arg(file);
        if (fullDisk) {
            QCOMPARE(message, said + "o disco está cheio.");
            QFile kept(file);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), earlier);
        } else {
            QCOMPARE(message, said + file + " é um FIFO (pipe nomeado), não um arquivo comum, e não foi substituído.");
            struct stat info {};
            QVERIFY(::lstat(QFile::encodeName(file).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
        }
        QCOMPARE(QDir(QFileInfo(file).absolutePath()).entryList({".r101-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // The PDF files and print jobs carry the report's caption as their title and the module that
    // made them as their creator.
    void pdfsCarryTheReportsCaptionAndCreator()
    {
        SmallReport r;
        r.addLots(1);
        r.report.setTitle("R101 - Resumo Desclassificações Rastreabilidade");
        r.report.setCreator("Módulo de relatórios R101");
        const QString exported = m_dir.filePath("titled.pdf");
        const QString printed = m_dir.filePath("titled-printed.pdf");
        r.report.exportPdf(exported);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(printed);
        QVERIFY(r.report.printTo(printer));
        for (const QString &file : {exported, printed}) {
            const QString info = poppler("pdfinfo", {file});
            QVERIFY2(info.contains(QRegularExpression("Title:\\s+R101 - Resumo Desclassificações Rastreabilidade\n")),
                     qPrintable(info));
            QVERIFY2(info.contains(QRegularExpression("Creator:\\s+Módulo de relatórios R101\n")), qPrintable(info));
        }
    }

    // The outputs paint pages a streaming generation hands over and then drops; they must look
    // as the viewers' cached pages do, texts of earlier pages and page numbers included.
    void streamedPagesPaintAsTheCachedOnes()
    {
        SmallReport r;
        r.addLots(2 * kRowsPerPage + 10);
        r.addLegend(4);
        r.report.generate();
        const auto cached = r.report.document();
        auto render = [](ReportPainter &painter, int page) {
            QImage image(297 * 2, 210 * 2, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            painter.paintPage(p, page, QRectF(image.rect()));
            return image;
        };
        ReportPainter cachedPainter(*cached);
        std::unique_ptr<ReportPainter> streamPainter;
        QStringList faults;
        int handed = 0;
        const int pages = ReportGenerator(r.report).run([&](const ReportDocument &document, int index) {
            if (!streamPainter)
                streamPainter = std::make_unique<ReportPainter>(document);
            if (index != handed++)
                faults << QString("page %1 handed over as %2").arg(handed).arg(index + 1);
            if (document.texts(index) != cached->texts(index))
                faults << QString("page %1: texts differ").arg(index + 1);
            if (render(*streamPainter, index) != render(cachedPainter, index))
                faults << QString("page %1: painted differently").arg(index + 1);
            if (index > 0 && !document.page(index - 1).texts.empty())
                faults << QString("page %1 still held while page %2 paints").arg(index).arg(index + 1);
            return true;
        });
        QCOMPARE(faults, QStringList());
        QCOMPARE(pages, 3);
        QCOMPARE(handed, cached->pageCount());
    }

    // The PDF file is written by cairo, the printer's file by Qt: from the same shaped glyphs and
    // fonts, their pages must look the same.
    void exportedPdfLooksAsThePrintedOne()
    {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("pdftoppm is not installed");
        SmallReport r;
        r.addLots(kRowsPerPage + 3);
        r.addLegend(3);
        r.lots.addRow({"L-último", "Linha Norte", qlonglong(-12), -0.5});
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(QColor(40, 90, 160));
        auto *picture = new ReportImage(r.report.headerBand(), "imgLogo");
        picture->setGeometryMm(200, 1, 20, 8);
        picture->setPicture(logo);
        auto *cut = new ReportLabel(r.report.headerBand(), "lblCortado");
        cut->setGeometryMm(130, 2, 12, 5);
        cut->setText("Um texto que não cabe na caixa");
        // Drawn after the text it covers: the text must stay hidden.
        auto *covered = new ReportLabel(r.report.headerBand(), "lblCoberto");
        covered->setGeometryMm(150, 1, 45, 7);
        covered->setFont(QFont("Arial", 14, QFont::Bold));
        covered->setText("Texto coberto");
        auto *cover = new ReportShape(r.report.headerBand(), "shpCobertura");
        cover->setGeometryMm(149, 0.5, 47, 8);
        cover->setFillColor(QColor(200, 220, 200));
        cover->setBorder(false);
        // A figure too wide for its box even at the smallest size prints whole beyond it.
        auto *wide = new ReportLabel(r.report.headerBand(), "lblLargo");
        wide->setGeometryMm(230, 2, 6, 5);
        wide->setAlignment(Qt::AlignRight);
        wide->setText("99.999.999,0");
        const QString exported = m_dir.filePath("exported.pdf");
        const QString printed = m_dir.filePath("printed.pdf");
        r.report.exportPdf(exported);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(printed);
        QVERIFY(r.report.printTo(printer));
        QCOMPARE(pdfPages(exported), 2);
        QCOMPARE(pdfPages(printed), 2);
        for (int page = 1; page <= 2; ++page) {
            auto render = [&](const QString &file) {
                const QString prefix = file + QString("-%1").arg(page);
                QProcess::execute(
                    "pdftoppm",
                    {"-png", "-r", "60", "-singlefile", "-f", QString::number(page), "-l", QString::number(page), file, prefix});
                return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
            };
            const QImage a = render(exported);
            const QImage b = render(printed);
            QVERIFY(!a.isNull());
            QCOMPARE(a.size(), b.size());
            // Anti-aliasing may differ on an edge; a missing, moved or different glyph, line or
            // fill changes far more pixels than that.
            int different = 0;
            int ink = 0;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
                    ink += qGray(pa) < 128;
                    different += qAbs(qGray(pa) - qGray(pb)) > 64 || qAbs(qBlue(pa) - qBlue(pb)) > 64;
                }
            }
            QVERIFY2(ink > 1000, qPrintable(QString("page %1 has only %2 dark pixels").arg(page).arg(ink)));
            QVERIFY2(different <= ink / 100,
                     qPrintable(QString("page %1: %2 pixels differ of %3 dark").arg(page).arg(different).arg(ink)));
        }
    }

    // A text cut at its box goes out on its own in the PDF, and may go out before the texts waiting
    // to be written with it only where that cannot show: a cut text of another colour over them
    // stays on top, as the printer draws it; one of their colour beside them keeps the page as
    // it is.
    void cutTextsKeepTheirPlaceInTheDrawingOrder()
    {
        if (QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("pdftoppm is not installed");
        SmallReport r;
        r.addLots(2);
        const QString letters(24, 'M');
        auto *under = new ReportLabel(r.report.headerBand(), "lblDebaixo");
        under->setGeometryMm(130, 2, 80, 4);
        under->setFont(QFont("Arial", 5));
        under->setText(letters);
        auto *over = new ReportLabel(r.report.headerBand(), "lblPorCima");
        over->setGeometryMm(130, 2, 10, 4);
        over->setFont(QFont("Arial", 5));
        over->setTextColor(QColor(220, 0, 0));
        over->setText(letters);
        auto *beside = new ReportLabel(r.report.headerBand(), "lblAoLado");
        beside->setGeometryMm(215, 2, 10, 4);
        beside->setFont(QFont("Arial", 5));
        beside->setText(letters + " e mais");
        const QString exported = m_dir.filePath("cut.pdf");
        const QString printed = m_dir.filePath("cut-printed.pdf");
        r.report.exportPdf(exported);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFileName(printed);
        QVERIFY(r.report.printTo(printer));
        // The labels' row at 300 dpi: red ink, and dark ink, in each.
        auto inks = [&](const QString &file) {
            const QString prefix = file + "-row";
            QProcess::execute("pdftoppm",
                              {"-png", "-r", "300", "-singlefile", "-f", "1", "-l", "1", "-x", "0", "-y", "0", "-W", "3508", "-H",
                               "300", file, prefix});
            const QImage image = QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
            QPair<int, int> counts;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    counts.first += qRed(p) > 150 && qGreen(p) < 100;
                    counts.second += qGray(p) < 100;
                }
            }
            return counts;
        };
        const QPair<int, int> ours = inks(exported);
        const QPair<int, int> theirs = inks(printed);
        QVERIFY2(theirs.first > 300, qPrintable(QString("%1 red pixels printed").arg(theirs.first)));
        QVERIFY2(qAbs(ours.first - theirs.first) < theirs.first / 10,
                 qPrintable(QString("%1 red pixels exported, %2 printed").arg(ours.first).arg(theirs.first)));
        QVERIFY2(qAbs(ours.second - theirs.second) < theirs.second / 10,
                 qPrintable(QString("%1 dark pixels exported, %2 printed").arg(ours.second).arg(theirs.second)));
    }

    // HarfBuzz shapes the texts for every output: glyphs, positions, fonts and widths must be
    // those Qt's text layout gives, kerning and all, in every font of the module, and what HarfBuzz
    // leaves to Qt (a character from another font, marks, another direction) is Qt's own.
    void shapedTextsAreTheOnesQtLaysOut_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::newRow("Arial 5") << QFont("Arial", 5);
        QTest::newRow("Arial 7 bold") << QFont("Arial", 7, QFont::Bold);
        QFont unkerned("Arial", 8);
        unkerned.setKerning(false);
        QTest::newRow("Arial 8 unkerned") << unkerned;
        QTest::newRow("Liberation Sans 9 italic") << QFont("Liberation Sans", 9, QFont::Normal, true);
        QTest::newRow("DejaVu Sans 8") << QFont("DejaVu Sans", 8);
        QTest::newRow("DejaVu Sans 7 bold") << QFont("DejaVu Sans", 7, QFont::Bold);
        QTest::newRow("DejaVu Serif 6") << QFont("DejaVu Serif", 6);
        QTest::newRow("Verdana 9") << QFont("Verdana", 9);
        QTest::newRow("Times 10 italic") << QFont("Times New Roman", 10, QFont::Normal, true);
        QTest::newRow("Liberation Mono 8") << QFont("Liberation Mono", 8);
    }
    void shapedTextsAreTheOnesQtLaysOut()
    {
        QFETCH(QFont, font);
        ReportDocument document(QSizeF(297, 210));
        DisplayStyle style;
        style.font = font;
        const quint16 index = document.internStyle(style);
        TextShaper shaper(document);
        QStringList texts{"11",
                          "1.111,1",
                          "-7.471,0",
                          "10/11/2026",
                          "17:41",
                          "+4%",
                          "1 1",
                          "-",
                          "0,0",
                          "74.174.741,17",
                          "Lote 11",
                          "11 Lote",
                          "AV",
                          "To",
                          "Lo",
                          "AVATAR",
                          "Tá",
                          "LT 7",
                          "T.",
                          "AT&T",
                          "Você",
                          "Ação",
                          "Conceição Araújo",
                          "São João",
                          "MIÚDOS",
                          "Câmara 2",
                          "Faz. Água Limpa",
                          "L100482",
                          "BR210482",
                          "304213/SP",
                          "NF 500123",
                          "ABC1D23",
                          "Frig. Simões & Assunção Ltda.",
                          "  com espaços  ",
                          " ",
                          "f ",
                          "ff ",
                          "R$\u00a01.234,00",
                          "1\u00a0",
                          "nº 3, 1ª",
                          "«Wally's»",
                          "fi",
                          "ffi",
                          "office",
                          "fino",
                          "Œuvre",
                          "\u03a9\u03b1\u03b2 \u03b3 1",
                          "\u041f\u0440\u0438\u0432\u0435\u0442, 2",
                          "\u2603",
                          "a\u2603b",
                          "Preço \u2192 R$",
                          "\u03a9 1",
                          "a\u03a9",
                          "\u65e5\u672c",
                          "e\u0301",
                          "\u05e9\u05dc\u05d5\u05dd",
                          "\u0645\u0631\u062d\u0628\u0627",
                          "a\u200db",
                          "x\u00adx",
                          "1\u20442",
                          "A\tB",
                          "a\U0001F600"};
        // And texts drawn from an alphabet of kerning pairs, ligatures, accents, digits, signs and
        // spaces.
        const QString alphabet =
            QString::fromUtf8("AVTLYWFPKRaeoyvwfilrtáéíóúâêôãõçÁÉÚÂÃÇà0123456789 .,-/:%&'()ª\u00a0\"«»;!?*[]");
        quint32 seed = 1;
        for (int n = 0; n < 600; ++n) {
            QString text;
            seed = seed * 1103515245u + 12345u;
            for (int length = 1 + int(seed >> 16) % 12; length > 0; --length) {
                seed = seed * 1103515245u + 12345u;
                text += alphabet.at(int(seed >> 16) % alphabet.size());
            }
            texts << text;
        }
        struct Whole {
            Glyphs glyphs;
            double width = 0;
        };
        QList<Whole> wholes;
        for (const QString &text : std::as_const(texts)) {
            QTextLayout layout(text, document.layoutFontOf(index));
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            layout.endLayout();
            wholes.append({glyphsOf(layout.glyphRuns()), line.naturalTextWidth()});
        }
        // Met once, again and then kept: the same every time.
        for (int pass = 1; pass <= 3; ++pass) {
            for (qsizetype n = 0; n < texts.size(); ++n) {
                const QString &text = texts.at(n);
                const QString where = QString("%1 (pass %2)").arg(text).arg(pass);
                const TextShaper::ShapedText &shaped = shaper.shaped(text, index);
                const Glyphs &whole = wholes.at(n).glyphs;
                const Glyphs ours = glyphsOf(shaped.runs);
                QVERIFY2(ours.indexes == whole.indexes, qPrintable(where));
                QVERIFY2(ours.fonts == whole.fonts, qPrintable(where));
                QCOMPARE(ours.positions.size(), whole.positions.size());
                for (qsizetype i = 0; i < ours.positions.size(); ++i)
                    QVERIFY2((ours.positions[i] - whole.positions[i]).manhattanLength() < 1e-6,
                             qPrintable(QString("%1, glyph %2").arg(where).arg(i)));
                QVERIFY2(qAbs(shaped.width - wholes.at(n).width) < 1e-6, qPrintable(where));
            }
        }
    }

    // Which texts HarfBuzz shapes: those Qt lays out in one piece from the style's own font; the
    // rest is Qt's.
    void harfBuzzShapesWhatQtLaysOutInOnePiece_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shaped");
        const QFont arial("Arial", 7);
        const QFont dejaVu("DejaVu Sans", 7);
        QTest::newRow("a number") << arial << "-74.174,1" << true;
        QTest::newRow("Portuguese with its accents") << arial << "Conceição Araújo, nº 3" << true;
        QTest::newRow("kerned pairs") << arial << "AVATAR To Lo" << true;
        QTest::newRow("digits before letters") << arial << "11 Lote" << true;
        QTest::newRow("a no-break space") << arial << "R$\u00a01,00" << true;
        QTest::newRow("spaces at both ends") << arial << "  a  " << true;
        QTest::newRow("Greek") << arial << "\u03a9\u03b1\u03b2 1" << true;
        QTest::newRow("Cyrillic") << dejaVu << "\u041f\u0440\u0438\u0432\u0435\u0442" << true;
        QTest::newRow("ligatures inside") << dejaVu << "fino" << true;
        QTest::newRow("a ligature ending the text") << dejaVu << "fi" << false;
        QTest::newRow("a character from another font") << arial << "a\u2603b" << false;
        QTest::newRow("a sign from another font") << arial << "1 \u2603" << false;
        QTest::newRow("two scripts") << arial << "a\u03a9" << false;
        QTest::newRow("a combining mark") << arial << "e\u0301" << false;
        QTest::newRow("Hebrew") << dejaVu << "\u05e9\u05dc\u05d5\u05dd" << false;
        QTest::newRow("an Arabic digit") << dejaVu << "1\u0661" << false;
        QTest::newRow("a left-to-right mark") << arial << "a\u200eb" << false;
        QTest::newRow("a soft hyphen") << arial << "x\u00adx" << false;
        QTest::newRow("a tab") << arial << "A\tB" << false;
        QTest::newRow("a line separator") << arial << "A\u2028B" << false;
        QTest::newRow("an object") << arial << "A\ufffc" << false;
        QTest::newRow("a lone surrogate") << arial << QString("a") + QChar(0xd83d) << false;
        QTest::newRow("longer than Qt's pieces") << arial << QString(4097, 'a') << false;
        QFont spaced = arial;
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        QTest::newRow("a letter-spaced font") << spaced << "AV" << false;
        QFont underlined = arial;
        underlined.setUnderline(true);
        QTest::newRow("an underlined font") << underlined << "AV" << false;
        QFont capitals = arial;
        capitals.setCapitalization(QFont::AllUppercase);
        QTest::newRow("a font in capitals") << capitals << "av" << false;
        QFont stretched = arial;
        stretched.setStretch(QFont::Condensed);
        QTest::newRow("a stretched font") << stretched << "AV" << false;
    }
    void harfBuzzShapesWhatQtLaysOutInOnePiece()
    {
        QFETCH(QFont, font);
        QFETCH(QString, text);
        QFETCH(bool, shaped);
        FontFaces faces;
        ShapingFont shaping(layoutFont(font), faces);
        QGlyphRun run;
        double width = -1;
        QCOMPARE(shaping.shape(text, run, width), shaped);
        if (shaped) {
            QVERIFY(!run.glyphIndexes().isEmpty());
            QCOMPARE(run.glyphIndexes().size(), run.positions().size());
            QVERIFY(width > 0);
        } else {
            QVERIFY(run.glyphIndexes().isEmpty());
            QCOMPARE(width, -1.0);
        }
    }

    // Every output places texts through the one page walk: a text wider than its box prints
    // smaller, down to 5 pt, on its own baseline; a figure that still does not fit prints whole
    // beyond its box where its alignment puts it, any other text is cut at the box.
    void textsFitTheirBoxes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("boxMm");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("expected");  // 0 as it is, 1 smaller inside, 2 smallest beyond, 3 smallest and cut
        QTest::newRow("fits: as it is") << "1.234,5" << 7.0 << 10.0 << int(Qt::AlignRight) << 0;
        QTest::newRow("a day's total a little too wide") << "17.994,0" << 7.0 << 8.188 << int(Qt::AlignRight) << 1;
        QTest::newRow("a head count") << "99.999" << 7.0 << 6.5 << int(Qt::AlignRight) << 1;
        QTest::newRow("a figure far too wide, right") << "74.174.741,17" << 7.0 << 5.0 << int(Qt::AlignRight) << 2;
        QTest::newRow("a date far too wide, left") << "16/12/2026 16:23:45" << 10.0 << 8.0 << int(Qt::AlignLeft) << 2;
        QTest::newRow("a figure far too wide, centred") << "-1.000.000,0" << 8.0 << 4.0 << int(Qt::AlignHCenter) << 2;
        QTest::newRow("words far too wide") << "Um texto que não cabe na caixa" << 10.0 << 12.0 << int(Qt::AlignLeft) << 3;
    }
    void textsFitTheirBoxes()
    {
        QFETCH(QString, text);
        QFETCH(double, points);
        QFETCH(double, boxMm);
        QFETCH(int, alignment);
        QFETCH(int, expected);
        ReportDocument document(QSizeF(297, 210));
        DisplayStyle style;
        style.font = QFont("Arial");
        style.font.setPointSizeF(points);
        style.alignment = quint16(alignment);
        const quint16 index = document.internStyle(style);
        ReportPageWalk walk(document);
        const QRectF box(100 * kLayoutUnitsPerMm, 20 * kLayoutUnitsPerMm, boxMm * kLayoutUnitsPerMm, 4 * kLayoutUnitsPerMm);
        const PlacedText placed = walk.place(text, index, box);

        const double smallest = 5.0 / points;
        const double tolerance = 1;  // layout units
        switch (expected) {
        case 0:
            QCOMPARE(placed.scale, 1.0);
            break;
        case 1:
            QVERIFY2(placed.scale < 1 && placed.scale > smallest, qPrintable(QString::number(placed.scale)));
            QVERIFY(qAbs(placed.width() - box.width()) < tolerance);
            break;
        default:
            QCOMPARE(placed.scale, smallest);
            QVERIFY(placed.width() > box.width());
        }
        QCOMPARE(placed.clipped, expected == 3);
        QCOMPARE(ReportPageWalk::isFigure(text), expected != 3);
        // Where the alignment puts it, at the width it prints.
        if (alignment == Qt::AlignRight)
            QVERIFY(qAbs(placed.origin.x() + placed.width() - box.right()) < tolerance);
        else if (alignment == Qt::AlignLeft)
            QVERIFY(qAbs(placed.origin.x() - box.left()) < tolerance);
        else
            QVERIFY(qAbs(placed.origin.x() + placed.width() / 2 - box.center().x()) < tolerance);
        // Smaller about its baseline: the line stays where its neighbours' is.
        const QPointF first = placed.shape->runs.first().positions().first();
        QVERIFY(qAbs(placed.glyphPosition(first).y() - (box.top() + first.y())) < 1e-6);
    }

    void painterDrawsTheDisplayList()
    {
        SmallReport r;
        r.addLots(1);
        r.report.generate();
        constexpr int pxPerMm = 4;
        QImage image(297 * pxPerMm, 210 * pxPerMm, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintReportPage(painter, *r.report.document(), 0, QRectF(image.rect()));
        }
        auto at = [&](double xMm, double yMm) { return image.pixelColor(int(xMm * pxPerMm), int(yMm * pxPerMm)); };
        // Inside the grey frame, away from its text; on its black border; outside it.
        QCOMPARE(at(kMargin + 150, kMargin + 14), QColor(238, 238, 238));
        QVERIFY(at(kMargin + 150, kMargin + 10).lightness() < 100);
        QCOMPARE(at(kMargin + 150, kMargin + 19), QColor(Qt::white));
        // The title's text leaves dark pixels in its box, and nothing below the last band.
        int dark = 0;
        for (int x = 0; x < 60 * pxPerMm; ++x) {
            for (int y = 0; y < 5 * pxPerMm; ++y)
                dark += image.pixelColor(int(kMargin * pxPerMm) + x, int((kMargin + 2) * pxPerMm) + y).lightness() < 128;
        }
        QVERIFY(dark > 200);
        QCOMPARE(at(150, 120), QColor(Qt::white));
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestReportOutput)
#include "tst_reportoutput.moc"
