// The R101 form and its entry point: the clock check, modal and modeless forms, and the report
// run behind both buttons.

#include "forms/U_Preview7.h"
#include "platform/core/Errors.h"
#include "platform/report/ReportBand.h"
#include "platform/ui/AppServices.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/UserChoices.h"
#include "platform/core/UserFolders.h"
#include "platform/report/ReportDocument.h"
#include "reports/r101/EntryPoint.h"
#include "reports/r101/R101LineList.h"
#include "session/CompanyNames.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "forms/DataLookupComboBox.h"
#include "forms/ToolBarParts.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Clock values count days with the time as fraction, so 46000.5 is noon of a day.
constexpr double kServer = 46000.5;  // exact in binary, as are the offsets below
// One day has 86400 seconds; on the same scale 0.125 is three hours.
constexpr double kSecond = 1.0 / 86400;

// Closes the next modal window as soon as it is shown (the check runs from the event loops,
// so it also runs inside the window's own loop), at most for a few seconds.
void closeNextModal(int *shown = nullptr, const std::function<void()> &before = {})
{
    auto *timer = new QTimer;
    auto attempts = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, shown, before, attempts] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w && ++*attempts < 500)
            return;
        timer->stop();
        timer->deleteLater();
        if (!w)
            return;
        if (shown)
            ++*shown;
        if (before)
            before();
        w->close();
    });
    timer->start(10);
}

}  // namespace

class TestR101Form : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PlantFixture> plant;
    // Declared after the plant it is built on, so it is destroyed first.
    std::unique_ptr<SessionFixture> session;
    QStringList warnings;
    QStringList errors;

private slots:
    void initTestCase()
    {
        // Two companies whose slaughter lines are described alike, as plants name them.
        plant = std::make_unique<PlantFixture>(QList<qint64>{1, 2});
        plant->addCompany();
        plant->addCompany({.razaoSocial = "Frigorífico Campo Largo Ltda."});
        plant->setParametros(1, 1);
        plant->addStandardControlPoints();
        const qint64 line = plant->addLine();
        plant->addLine({.empresa = 2});
        plant->addLine({.empresa = 2, .descricao = "Graxaria Norte"});
        const qint64 ue = plant->addDestination("UE", "União Europeia", 1);
        const qint64 lot = plant->addLot(
            {.ordemCompra = plant->addPurchaseOrder(line), .data = QDate::currentDate(), .destino = ue, .curral = {3}});
        plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        plant->close();
        session = std::make_unique<SessionFixture>(*plant);
        AppServices::setMessageBoxHandler(
            [this](QWidget *, QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
                warnings << text;
                return QMessageBox::Ok;
            });
        AppServices::setExceptionDisplay([this](const QString &message) { errors << message; });
    }

    void init()
    {
        warnings.clear();
        errors.clear();
        // Every test starts as a user who never chose a line nor saved a file.
        UserChoices::remove(TF_RResumoDesclassificacoesRastreabilidade::lineChoiceKey());
        UserChoices::remove(UserChoices::kSaveFolderKey);
    }

    void clockCheck_data()
    {
        QTest::addColumn<double>("local");
        QTest::addColumn<bool>("shown");
        QTest::newRow("same time") << kServer << true;
        // The limit itself is still accepted: 46000.5 against 46000.375 differs by exactly 0.125.
        QTest::newRow("exactly three hours behind") << kServer - 0.125 << true;
        QTest::newRow("exactly three hours ahead") << kServer + 0.125 << true;
        QTest::newRow("one second more behind") << kServer - 0.125 - kSecond << false;
        QTest::newRow("one second more ahead") << kServer + 0.125 + kSecond << false;
    }
    void clockCheck()
    {
        QFETCH(double, local);
        QFETCH(bool, shown);
        R101EntryPoint::setClocks([] { return kServer; }, [local] { return local; });
        int modals = 0;
        // Refused rows arm no closer: with no window to close, its timer would run on into later
        // tests and hold a pointer to a dead counter.
        if (shown)
            closeNextModal(&modals);
        R101EntryPoint::open(1);
        QCOMPARE(modals, shown ? 1 : 0);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(warnings, shown ? QStringList() : QStringList({"Data/hora do servidor é muito diferente do computador local."}));
        // The form is destroyed before the call returns.
        QVERIFY(F_RResumoDesclassificacoesRastreabilidade == nullptr);
        // Takes the fixed times away again, so later tests do not run with this row's clocks.
        R101EntryPoint::setClocks(nullptr, nullptr);
    }

    void anyNonZeroFlagIsModal()
    {
        // 255 shows that the flag is compared with zero and not with 1.
        for (std::uint8_t flag : {std::uint8_t(1), std::uint8_t(255)}) {
            int modals = 0;
            closeNextModal(&modals);
            R101EntryPoint::open(flag);
            QCOMPARE(modals, 1);
        }
    }

    void modelessFormsLiveOnAndTheClocksAreNotCompared()
    {
        R101EntryPoint::setClocks([] { return kServer; }, [] { return kServer + 2; });
        R101EntryPoint::open(0);
        auto *first = F_RResumoDesclassificacoesRastreabilidade;
        R101EntryPoint::open(0);
        auto *second = F_RResumoDesclassificacoesRastreabilidade;
        QVERIFY(first && second && first != second);
        QVERIFY(first->isVisible() && second->isVisible());
        QVERIFY(warnings.isEmpty());
        QCOMPARE(second->DBLookupComboBoxLinha->currentText(), QString("Abate Bovinos (linha 1)"));
        QCOMPARE(second->cxDateEditDataAbate->date(), QDate::currentDate());
        QPointer<QWidget> closed(first);
        first->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed.isNull());
        delete second;
        R101EntryPoint::setClocks(nullptr, nullptr);
    }

    // The session's company's lines first; a line of another company says whose it is and its
    // number, and a line described as another is shows its number.
    void linesSayWhoseTheyAre()
    {
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        form->show();
        QStringList items;
        for (int i = 0; i < form->DBLookupComboBoxLinha->count(); ++i)
            items << form->DBLookupComboBoxLinha->itemText(i);
        QCOMPARE(items,
                 (QStringList{"Abate Bovinos (linha 1)", "Abate Bovinos — Frigorífico Campo Largo Ltda. (linha 2)",
                              "Graxaria Norte — Frigorífico Campo Largo Ltda. (linha 3)"}));
        QCOMPARE(form->chosenLine(), 1.0);
        delete form;
    }

    // "&Período" comes after the inherited buttons, which keep their documented places.
    void thePeriodButtonLeavesTheToolBarInPlace()
    {
        std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> form(
            TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QStringList places;
        for (QWidget *control : std::initializer_list<QWidget *>{form->B_Visualiza, form->B_Imprime, form->exitDivider,
                                                                 form->B_Sair, form->B_Periodo})
            places << QStringLiteral("%1 %2").arg(control->objectName()).arg(control->x());
        QCOMPARE(places,
                 QStringList({"B_Visualiza 5", "B_Imprime 70", "Template_Separator2 135", "B_Sair 143", "B_Periodo 208"}));
        QCOMPARE(form->B_Periodo->text(), QString("&Período"));
        QCOMPARE(form->B_Periodo->size(), form->B_Sair->size());
    }

    void lineTexts_data()
    {
        QTest::addColumn<bool>("otherCompany");
        QTest::addColumn<bool>("repeated");
        QTest::addColumn<QString>("text");
        QTest::newRow("own, alone") << false << false << "Abate Bovinos";
        QTest::newRow("own, described alike") << false << true << "Abate Bovinos (linha 12)";
        QTest::newRow("another company's") << true << false << "Abate Bovinos — Frigorífico Sul (linha 12)";
        QTest::newRow("another company's, described alike") << true << true << "Abate Bovinos — Frigorífico Sul (linha 12)";
    }
    void lineTexts()
    {
        QFETCH(bool, otherCompany);
        QFETCH(bool, repeated);
        QFETCH(QString, text);
        QCOMPARE(R101LineList::itemText("Abate Bovinos", 12, otherCompany, "Frigorífico Sul", repeated), text);
        // A company of no name (or a plant whose table keeps none) is named by its code.
        const QHash<qint64, QString> names{{2, " Frigorífico Sul "}, {3, " "}};
        QCOMPARE(R101LineList::companyText(2, names), QString("Frigorífico Sul"));
        QCOMPARE(R101LineList::companyText(3, names), QString("empresa 3"));
        QCOMPARE(R101LineList::companyText(4, names), QString("empresa 4"));
    }

    // A plant whose company table has no name columns (the plant database does not promise
    // them) still lists every line, the others' by company code; the names are read once.
    void withoutCompanyNamesTheLinesSayTheCompanysCode()
    {
        QCOMPARE(NomesEmpresas().value(2), QString("Frigorífico Campo Largo Ltda."));
        PlantFixture bare(QList<qint64>{1, 2});
        bare.addCompany();
        bare.addCompany();
        bare.addLine();
        bare.addLine({.empresa = 2});
        bare.exec("ALTER TABLE EMPRESA DROP COLUMN NOME_FANTASIA");
        bare.close();
        SessionFixture other(bare);
        QVERIFY(NomesEmpresas().isEmpty());
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        // Another list of the same lines, counting the reads of the names.
        int reads = 0;
        DataLookupComboBox counted;
        R101LineList::attach(&counted, &form->report().data.cds_LinhaProducao, [&] {
            ++reads;
            return NomesEmpresas();
        });
        form->show();
        for (QComboBox *box : {static_cast<QComboBox *>(form->DBLookupComboBoxLinha), static_cast<QComboBox *>(&counted)}) {
            QStringList items;
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            QCOMPARE(items, (QStringList{"Abate Bovinos (linha 1)", "Abate Bovinos — empresa 2 (linha 2)"}));
        }
        QCOMPARE(reads, 1);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(' ')));
        delete form;
    }

    void theFormOpensOnTheLineChosenLast()
    {
        auto open = [] {
            auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
            form->show();
            return form;
        };
        auto *form = open();
        QCOMPARE(form->chosenLine(), 1.0);
        // Chosen as the operator does, from the list.
        form->DBLookupComboBoxLinha->setCurrentIndex(2);
        emit form->DBLookupComboBoxLinha->activated(2);
        delete form;
        form = open();
        QCOMPARE(form->chosenLine(), 3.0);
        QCOMPARE(form->DBLookupComboBoxLinha->currentIndex(), 2);
        // The report runs for it: the data set's row moved with it.
        QCOMPARE(form->report().data.cds_LinhaProducao.fieldByName("ID_LINHA_PRODUCAO").asFloat(), 3.0);
        delete form;
        // A line no longer listed (made inactive, or of a company the user lost) gives way to
        // the first one.
        UserChoices::setValue(TF_RResumoDesclassificacoesRastreabilidade::lineChoiceKey(), 99.0);
        form = open();
        QCOMPARE(form->chosenLine(), 1.0);
        delete form;
        UserChoices::setValue(TF_RResumoDesclassificacoesRastreabilidade::lineChoiceKey(), "linha?");
        form = open();
        QCOMPARE(form->chosenLine(), 1.0);
        delete form;
    }

    // The preview, a print and a PDF of one run carry the run's emission time, however long
    // after the run they are made; every file of the run is offered under one name.
    void oneRunHasOneEmissionTimeAndOneName()
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils (pdftotext) is not installed");
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        form->show();
        QTemporaryDir dir;
        QString shown, proposed;
        QDateTime stamped;
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
        form->openPreview = [&](Report &report) {
            report.generate();
            stamped = report.printDateTime();
            shown = report.document()->texts(0).join(' ');
            proposed = report.defaultFileName();
            // The next second on the clock: an output made now that took the clock would differ.
            const QString second = QDateTime::currentDateTime().toString("ss");
            QTRY_VERIFY_WITH_TIMEOUT(QDateTime::currentDateTime().toString("ss") != second, 2000);
            report.exportPdf(dir.filePath("salvo.pdf"));
            report.setPrintDialog([&](QPrinter &printer) {
                printer.setOutputFileName(dir.filePath("impresso.pdf"));
                return true;
            });
            QVERIFY(report.printToPrinter());
        };
        form->B_Visualiza->Click();
        QVERIFY(stamped >= before && stamped <= QDateTime::currentDateTime());
        const QString emission = FormatSettings::global().formatDateTime(stamped);
        QVERIFY2(shown.contains(emission), qPrintable(shown + " / " + emission));
        for (const QString &file : {QString("salvo.pdf"), QString("impresso.pdf")}) {
            QProcess text;
            text.start("pdftotext", {"-layout", dir.filePath(file), "-"});
            QVERIFY(text.waitForFinished(30000));
            QVERIFY2(QString::fromUtf8(text.readAllStandardOutput()).contains(emission), qPrintable(file));
        }
        // Nothing saved before the run: the documents folder; the print to a file made its
        // folder the next one proposed.
        const QString name = QStringLiteral("R101-1-%1.pdf").arg(QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(proposed, QDir(UserFolders::documents()).filePath(name));
        QCOMPARE(form->ppRelatorio().defaultFileName(), QDir(dir.path()).filePath(name));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(' ')));
        delete form;
    }

    void previewAndPrintAreToldApartBySender()
    {
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        form->show();
        int previews = 0;
        // Replaces the preview window, so the click returns without anything to close.
        form->openPreview = [&](Report &report) {
            QCOMPARE(report.deviceType(), Report::screenDevice());
            ++previews;
        };
        int printDialogs = 0;
        form->ppRelatorio().setPrintDialog([&](QPrinter &) {
            ++printDialogs;
            return false;  // cancelled: nothing printed
        });
        // Printing goes first and leaves the report on the printer device, so the preview click
        // has to switch it back to the screen.
        form->B_Imprime->Click();
        QCOMPARE(previews, 0);
        QCOMPARE(printDialogs, 1);
        QCOMPARE(form->ppRelatorio().deviceType(), Report::printerDevice());
        form->B_Visualiza->Click();
        QCOMPARE(previews, 1);
        QCOMPARE(printDialogs, 1);
        // Both ran the whole report: the lot is loaded and counted.
        QCOMPARE(form->report().data.cds_Relatorio.recordCount(), 1);
        QVERIFY(form->ImprimiDataEmissao());
        delete form;
    }

    // An impossible date typed before pressing "&Visualiza": the box refuses it as the press
    // takes the focus, the operator is told why, and no report runs for any day.
    void anImpossibleDateRunsNoReport()
    {
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        int previews = 0;
        form->openPreview = [&](Report &) { ++previews; };
        const QDate before = form->cxDateEditDataAbate->date();
        form->cxDateEditDataAbate->setFocus();
        form->cxDateEditDataAbate->lineEdit()->selectAll();
        QTest::keyClicks(form->cxDateEditDataAbate->lineEdit(), "31022026");
        form->B_Visualiza->Click();
        QCOMPARE(previews, 0);
        QCOMPARE(form->cxDateEditDataAbate->date(), before);
        QTRY_COMPARE(warnings.size(), 1);
        QVERIFY2(warnings.first().contains("31/02/2026 não existe"), qPrintable(warnings.first()));
        // The next press runs the report for the date the box kept.
        form->B_Visualiza->Click();
        QCOMPARE(previews, 1);
        QVERIFY(errors.isEmpty());
        delete form;
    }

    void aFailureWhileThePreviewIsOpenStillReleasesIt()
    {
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        form->show();
        // Thrown from a band event, so the failure comes while the report is being generated for
        // the preview.
        form->ppRelatorio().summaryBand()->beforePrint = [] { throw ModuleError("legend failed"); };
        QPointer<TCF_Preview7> seen;
        // The window is noted while open, since the global is expected to be null once the click
        // returns.
        closeNextModal(nullptr, [&seen] { seen = CF_Preview7; });
        form->B_Visualiza->Click();
        QVERIFY(!seen.isNull());
        QVERIFY(CF_Preview7 == nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(seen.isNull());
        QVERIFY2(errors.join(' ').contains("legend failed"), qPrintable(errors.join(' ')));
        delete form;
    }

    void thePreviewsPlanilhaButtonSavesTheRunOnShow()
    {
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        form->show();
        QTemporaryDir dir;
        const QString chosen = dir.filePath("dia.xlsx");
        QStringList proposals;
        QString answer;
        form->chooseWorkbookPath = [&](QWidget *parent, const QString &proposed) {
            // Asked over the preview window, as the dialog's parent.
            if (qobject_cast<TCF_Preview7 *>(parent))
                proposals << proposed;
            return answer;
        };
        QString caption;
        closeNextModal(nullptr, [&] {
            auto *button = CF_Preview7->findChild<SpeedButton *>("B_Planilha");
            QVERIFY(button && button->isVisible());
            caption = button->text();
            answer.clear();  // the user gives up: nothing is written
            button->click();
            answer = chosen;
            button->click();
        });
        form->B_Visualiza->Click();
        QCOMPARE(caption, QString("&Planilha"));
        QCOMPARE(proposals.size(), 2);
        const QString expectedName =
            QStringLiteral("R101-%1-%2.xlsx").arg(form->chosenLine()).arg(QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(QFileInfo(proposals.first()).fileName(), expectedName);
        // Nothing saved before: the documents folder.
        QCOMPARE(QFileInfo(proposals.first()).absolutePath(), UserFolders::documents());
        QVERIFY(QFileInfo(proposals.first()).isAbsolute() && QFileInfo(UserFolders::documents()).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"dia.xlsx"});
        QFile written(chosen);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.read(2), QByteArray("PK"));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(' ')));
        // It says where it saved; giving up said nothing.
        QCOMPARE(warnings, QStringList{"A planilha foi gravada em " + QFileInfo(chosen).absoluteFilePath() + "."});

        // A workbook that cannot be written: a clear message, the preview stays usable.
        closeNextModal(nullptr, [&] {
            answer = dir.filePath("no/such/folder/dia.xlsx");
            CF_Preview7->findChild<SpeedButton *>("B_Planilha")->click();
        });
        form->B_Visualiza->Click();
        QVERIFY2(errors.join(' ').contains("no/such/folder não existe"), qPrintable(errors.join(' ')));
        delete form;
    }
};

// Creates the QApplication that the widgets need, then runs the private slots in their declared
// order.
QTEST_MAIN(TestR101Form)
#include "tst_r101form.moc"
