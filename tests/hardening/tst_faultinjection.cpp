// Every database statement the module runs, made to fail in turn: the R101 report run behind
// both buttons, the session set-up of DBSyncXE and a lookup dialog's search. Each failure must
// end as a clear error inside the module, leave nothing half-done in use, and the next attempt
// without the fault must work as usual.

#include "forms/U_Preview7.h"
#include "library/ModuleLifecycle.h"
#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/hardening/HardeningSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Form = TF_RResumoDesclassificacoesRastreabilidade;

EmbeddedDialect &dialectOf(Connection *connection)
{
    auto *dialect = dynamic_cast<EmbeddedDialect *>(connection->dialect());
    if (!dialect)
        throw ModuleError(QStringLiteral("The connection is not open on the embedded engine."));
    return *dialect;
}

int statementsExecuted(Connection *connection)
{
    return dialectOf(connection).statementsExecuted();
}

// The n-th statement the open connection runs from now on fails.
void failNextStatement(Connection *connection, int n)
{
    EmbeddedDialect &dialect = dialectOf(connection);
    dialect.failStatementOfThisConnection(dialect.statementsExecuted() + n);
}

// Two lots of one line on the fixture's day, carcasses from two origins, one reclassification
// (a legend row) and a logo.
void fillPlant(PlantFixture &fx, qint64 *line)
{
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    fx.addCompany({.codigo = 1, .logotipo = png});
    fx.setParametros(1, 1);
    fx.addStandardControlPoints();
    *line = fx.addLine();
    const qint64 ue = fx.addDestination("UE", "União Europeia", 1);
    const qint64 mi = fx.addDestination("MI", "Mercado Interno", 2);
    const qint64 oc = fx.addPurchaseOrder(*line);
    const qint64 lot1 = fx.addLot({.ordemCompra = oc, .destino = ue, .sequencia = 1, .curral = {4}});
    const qint64 lot2 = fx.addLot({.ordemCompra = oc, .destino = ue, .sequencia = 2, .curral = {3}});
    const qint64 c1 = fx.addCarcass({.lote = lot1, .camara = ue, .camaraB = ue});
    fx.addCarcass({.lote = lot2, .camara = mi, .camaraB = mi});
    fx.addAnomaly({.registro = c1, .ponto = "PE", .banda = "AB", .anterior = ue, .atual = mi});
    fx.close();
}

}  // namespace

class TestFaultInjection : public QObject {
    Q_OBJECT
private:
    QStringList errors;
    QTemporaryDir out;

    struct Run {
        QStringList errors;
        int previews = 0;  // preview windows seen
        int printDialogs = 0;  // print dialogs passed
        int pages = 0;  // pages shown or printed by this press
        bool previewLeft = false;  // CF_Preview7 or the window itself outlived the press
    };

    static int pdfPageCount(const QString &file)
    {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {file});
        if (!info.waitForFinished(30000))
            return -1;
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(info.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    // One press of the button, as a user's click: the preview is closed once its pages are
    // generated (or its failure was shown), the print dialog prints to a PDF file.
    Run press(Form &form, SpeedButton *button)
    {
        Run run;
        errors.clear();
        Report &report = form.ppRelatorio();
        report.clearPages();
        const QString printed = out.filePath(QStringLiteral("print.pdf"));
        QFile::remove(printed);
        report.setPrintDialog([&](QPrinter &printer) {
            printer.setOutputFileName(printed);
            ++run.printDialogs;
            return true;
        });
        QPointer<TCF_Preview7> preview;
        {
            ModalCloser closer([&](QWidget *w) {
                auto *p = qobject_cast<TCF_Preview7 *>(w);
                if (!p)
                    return true;
                if (preview != p)
                    ++run.previews;
                preview = p;
                return p->Executed || !errors.isEmpty();
            });
            button->click();
        }
        run.errors = errors;
        // The preview keeps its pages; printing keeps none, its pages are in the file.
        if (report.document())
            run.pages = report.document()->pageCount();
        else if (QFile::exists(printed))
            run.pages = pdfPageCount(printed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        run.previewLeft = CF_Preview7 != nullptr || !preview.isNull();
        return run;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(out.isValid());
        quietPlatformNotes();
        AppServices::setExceptionDisplay([this](const QString &message) { errors << message; });
        AppServices::setMessageBoxHandler(
            [this](QWidget *, QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
                errors << text;
                return QMessageBox::Ok;
            });
    }

    void cleanup() { EmbeddedDialect::failStatementNumber(0); }

    // For both buttons and for every statement a clean run executes: the failure is shown with
    // the statement it hit, the guard and the preview window are released, and the next press
    // without a fault gives the whole report. The logo look-up alone swallows its failure: the
    // report then prints without the logo.
    void reportRunWithEachStatementFailing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("preview") << "B_Visualiza";
        QTest::newRow("print") << "B_Imprime";
    }
    void reportRunWithEachStatementFailing()
    {
        QFETCH(QString, button);
        PlantFixture plant;
        qint64 line = 0;
        fillPlant(plant, &line);
        SessionFixture session(plant);
        Connection *connection = session.connection();
        QVERIFY(connection->connected());

        auto newForm = [&] {
            auto *form = TCF_Global_Form7::create<Form>();
            form->show();
            form->cxDateEditDataAbate->setDate(PlantFixture::defaultDay());
            return std::unique_ptr<Form>(form);
        };
        auto buttonOf = [&](Form &form) { return form.findChild<SpeedButton *>(button); };

        // A clean run: how many statements it executes, and which one is the logo's.
        auto clean = newForm();
        const int before = statementsExecuted(connection);
        int logoStatement = 0;
        const auto logo = clean->report().logoSource;
        clean->report().logoSource = [&](double company) {
            logoStatement = statementsExecuted(connection) - before + 1;
            return logo(company);
        };
        const Run reference = press(*clean, buttonOf(*clean));
        const int statements = statementsExecuted(connection) - before;
        QVERIFY2(reference.errors.isEmpty(), qPrintable(reference.errors.join('\n')));
        QCOMPARE(clean->report().data.cds_Relatorio.recordCount(), 2);
        QVERIFY(reference.pages >= 1);
        QVERIFY(logoStatement >= 1 && logoStatement <= statements);
        QVERIFY2(statements >= 6, "the run executes lots, emission switch, header rows, the day's counts, legend and logo");
        clean.reset();

        for (int k = 1; k <= statements; ++k) {
            const QByteArray where = QByteArray("statement ") + QByteArray::number(k) + " of the run";
            auto form = newForm();
            const int armedAt = statementsExecuted(connection) + k;
            failNextStatement(connection, k);
            const Run failed = press(*form, buttonOf(*form));
            dialectOf(connection).failStatementOfThisConnection(0);
            if (k == logoStatement) {
                QVERIFY2(failed.errors.isEmpty(), where.constData());
                QCOMPARE(failed.pages, reference.pages);
            } else {
                QVERIFY2(failed.errors.size() == 1, qPrintable(QString::fromLatin1(where) + ": " + failed.errors.join('\n')));
                QVERIFY2(failed.errors.first().contains(
                             QStringLiteral("Falha de banco de dados provocada no comando %1").arg(armedAt)),
                         qPrintable(failed.errors.first()));
            }
            QVERIFY2(!failed.previewLeft, where.constData());
            QVERIFY2(!QApplication::activeModalWidget(), where.constData());

            // The guard let go and the session is sound: the next press gives the whole report.
            const Run again = press(*form, buttonOf(*form));
            QVERIFY2(again.errors.isEmpty(), qPrintable(QString::fromLatin1(where) + ": " + again.errors.join('\n')));
            QCOMPARE(again.previews, button == QLatin1String("B_Visualiza") ? 1 : 0);
            QCOMPARE(again.printDialogs, button == QLatin1String("B_Imprime") ? 1 : 0);
            QCOMPARE(again.pages, reference.pages);
            QCOMPARE(form->report().data.cds_Relatorio.recordCount(), 2);
            QVERIFY2(!again.previewLeft, where.constData());
        }
    }

    // Each set-up statement of DBSyncXE failing in turn: a clear error out of the call, the
    // connection left closed (a later query opens a full session or fails, never runs on a
    // half-prepared one), and the next DBSyncXE without the fault connects with the company.
    void sessionSetUpWithEachStatementFailing()
    {
        PlantFixture plant({1, 7});
        plant.addCompany();
        plant.addCompany();
        plant.close();
        SessionFixture::prepareEnvironment();
        ModuleLifecycle::startUp();
        const QByteArray settings = SessionFixture::settingsText(plant, QStringLiteral("7"));
        Connection *connection = Global_Library->DBXConnection;

        QCOMPARE(failureOf([&] { ModuleLifecycle::dbSyncXE(settings.constData()); }), QString());
        const int setUpStatements = statementsExecuted(connection);
        QCOMPARE(setUpStatements, 3);

        auto currentCompany = [&] {
            Query q(connection);
            q.setSql({QStringLiteral("SELECT ZELAN.PKG_ZELAN.GET_EMPRESA AS EMPRESA FROM DUAL")});
            q.open();
            return q.value(QStringLiteral("EMPRESA")).toDouble();
        };

        for (int k = 1; k <= setUpStatements; ++k) {
            EmbeddedDialect::failStatementNumber(k);
            const QString failure = failureOf([&] { ModuleLifecycle::dbSyncXE(settings.constData()); });
            QVERIFY2(failure.contains(QStringLiteral("Falha de banco de dados provocada no comando %1").arg(k)),
                     qPrintable(failure));
            QVERIFY2(!failure.contains(QLatin1String(PlantFixture::RolePassword)), qPrintable(failure));
            QVERIFY(!connection->connected());
            if (k == setUpStatements) {
                // Role and language set, company not: a query opens the connection again and
                // meets the same failure instead of running on that session.
                QVERIFY(failureOf([&] { currentCompany(); }).contains(QLatin1String("Falha de banco de dados provocada")));
                QVERIFY(!connection->connected());
            }

            EmbeddedDialect::failStatementNumber(0);
            QCOMPARE(failureOf([&] { ModuleLifecycle::dbSyncXE(settings.constData()); }), QString());
            QVERIFY(connection->connected());
            QCOMPARE(currentCompany(), 7.0);
        }
        ModuleLifecycle::libExit();
        ModuleLifecycle::unload();
        QVERIFY(!Global_Library);
    }

    // The lookup dialogs' search failing at each statement it runs: the failure is shown, the
    // dialog stays open and usable, and the next search finds the rows.
    void lookupSearchFailing_data()
    {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<int>("statement");  // of the search, from 1
        QTest::newRow("single selection") << false << 1;
        QTest::newRow("multi-selection, the base statement") << true << 1;
        QTest::newRow("multi-selection, the search statement") << true << 2;
    }
    void lookupSearchFailing()
    {
        QFETCH(bool, multi);
        QFETCH(int, statement);
        PlantFixture plant;
        plant.exec(QStringLiteral("CREATE TABLE PRODUTO (CODIGO NUMBER(10), NOME VARCHAR2(60))"));
        plant.exec(QStringLiteral("INSERT INTO PRODUTO VALUES (1, 'Alcatra'), (2, 'Acem'), (3, 'Picanha')"));
        plant.close();
        SessionFixture session(plant);
        Connection *connection = session.connection();
        const QString sql = QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO");

        TF_PesquisaGlobal7 single;
        TF_PesquisaGlobal7Report report;
        LookupDialogBase &dialog = multi ? static_cast<LookupDialogBase &>(report) : single;
        bool failedAndOpen = false;
        QString shownAfterFailure;
        int rowsAfter = -1;
        QTimer::singleShot(0, [&] {
            failNextStatement(connection, statement);
            dialog.fieldList->setCurrentIndex(dialog.fieldList->findText(QStringLiteral("NOME")));
            dialog.operatorList->setCurrentIndex(dialog.operatorList->findText(QStringLiteral("Iniciado")));
            dialog.Word_Search->setText(QStringLiteral("A"));
            errors.clear();
            dialog.B_Localiza->click();
            shownAfterFailure = errors.join('\n');
            failedAndOpen = errors.size() == 1 && errors.first().contains(QLatin1String("Falha de banco de dados provocada"))
                && dialog.window()->inModalLoop() && dialog.window()->modalResult() == LookupWindow::mrNone;
            errors.clear();
            dialog.B_Localiza->click();  // two rows: the dialog stays open with them
            rowsAfter = errors.isEmpty() && dialog.window()->inModalLoop() ? dialog.cdsMain->recordCount() : -1;
            dialog.Word_Search->setText(QStringLiteral("P"));
            dialog.B_Localiza->click();  // one row: accepted at once
            if (dialog.window()->inModalLoop() && dialog.window()->modalResult() == LookupWindow::mrNone)
                dialog.B_CancelaClick();
        });
        QString chosen;
        if (multi) {
            report.parametrosPesquisa.Sql = sql;
            report.ResultField = 1;
            const std::optional<QStringList> values = report.Open();
            chosen = values ? values->join(QLatin1Char('|')) : QStringLiteral("nothing");
        } else {
            chosen = single.Open(sql, 2, 2, 1, pgWordSearch, QString()).toString();
        }
        QVERIFY2(failedAndOpen, qPrintable(shownAfterFailure));
        QCOMPARE(rowsAfter, 2);
        QCOMPARE(chosen, QStringLiteral("Picanha"));
    }
};

QTEST_MAIN(TestFaultInjection)
#include "tst_faultinjection.moc"
