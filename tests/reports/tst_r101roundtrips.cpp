// How many statements one report run sends: each is a round trip to the plant's database server,
// so a run must cost a handful whatever the number of lots and header rows.

#include "forms/DataLookupComboBox.h"
#include "platform/data/Connection.h"
#include "platform/plantdb/DemoData.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/EntryPoint.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/SessionFixture.h"

#include <QDateEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The most statements a report run may send, from the button or the export to the last page.
constexpr quint64 MaxStatementsPerRun = 10;

}  // namespace

class TestR101RoundTrips : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    std::unique_ptr<TGlobal_Library> library;
    QStringList errors;
    const QDate day = QDate(2026, 3, 2);

    Connection *connection() const { return library->DBXConnection; }

private slots:
    void initTestCase()
    {
        // A busy day: lots past 99 and 22 header rows, so a per-lot or per-column statement
        // would show at once.
        DemoOptions options;
        options.days = 1;
        options.lotsPerDay = 140;
        options.carcassesPerLot = 3;
        options.extraDestinations = 5;
        options.endDate = day;
        const QString path = dir.filePath("busy-day.db");
        DemoData::createFile(path, options);

        SessionFixture::prepareEnvironment(QString::fromLatin1(DemoData::DemoRolePassword));
        library = std::make_unique<TGlobal_Library>();
        Global_Library = library.get();
        connection()->setParam("Database", path);
        connection()->setParam("User_Name", DemoData::DemoUser);
        connection()->setParam("Password", DemoData::DemoPassword);
        connection()->setParam("DEFAULT COMPANY", "1");
        connection()->open();  // the session set-up is not part of a run
        AppServices::setExceptionDisplay([this](const QString &message) { errors << message; });
    }

    void cleanupTestCase()
    {
        Global_Library = nullptr;
        library.reset();
    }

    void pressOfVisualizaToTheLastPage()
    {
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> owned(form);
        form->show();  // loads the form's line list, which is not part of a run
        form->DBLookupComboBoxLinha->setKeyValue(double(DemoData::MainLine));
        form->cxDateEditDataAbate->setDate(day);
        int pages = 0;
        // The preview lays out every page; the test stands in for it without a modal window.
        form->openPreview = [&](Report &report) {
            report.generate();
            pages = report.document()->pageCount();
        };

        for (int run = 1; run <= 2; ++run) {
            const quint64 before = connection()->statementExecutions();
            form->B_Visualiza->Click();
            const quint64 sent = connection()->statementExecutions() - before;
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
            QVERIFY2(sent <= MaxStatementsPerRun, qPrintable(QStringLiteral("run %1 sent %2 statements").arg(run).arg(sent)));
            // Lots, emission switch, header rows, counts and legend at least.
            QVERIFY2(sent >= 5,
                     qPrintable(QStringLiteral("run %1 sent only %2 statements: is the counter counting?").arg(run).arg(sent)));
        }
        QVERIFY(form->report().data.cds_Relatorio.recordCount() >= 140);
        QCOMPARE(form->report().data.Q_SiglasCabecalho.recordCount(), 22);
        QVERIFY(pages > 1);
    }

    void pdfExportToTheLastPage()
    {
        const QString path = dir.filePath("busy-day.pdf");
        const quint64 before = connection()->statementExecutions();
        R101EntryPoint::exportPdf(double(DemoData::MainLine), "02/03/2026", path.toUtf8().constData());
        const quint64 sent = connection()->statementExecutions() - before;
        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY2(sent <= MaxStatementsPerRun, qPrintable(QStringLiteral("the export sent %1 statements").arg(sent)));
        QVERIFY(sent >= 5);
    }
};

QTEST_MAIN(TestR101RoundTrips)
#include "tst_r101roundtrips.moc"
