// One report run reads one state of the database: a carcass another program adds while the run
// is under way (slaughter goes on during the day) shows in the next run, never in half of this one.
// The read ends with the run's data steps: a preview left open holds nothing, sends nothing and
// keeps showing the run's own figures. The archive reads each day so, on its own.

#include "platform/plantdb/EmbeddedDialect.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/EntryPoint.h"
#include "reports/r101/archive/R101Archive.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "forms/DataLookupComboBox.h"
#include "forms/ToolBarParts.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QDateEdit>
#include <QSqlDriver>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

// The embedded engine, running `write` once, just before the first statement whose text begins
// with `trigger` goes to the engine: a writer between the run's statements.
class WriterInTheMiddle : public EmbeddedDialect {
public:
    WriterInTheMiddle(QString trigger, std::function<void()> write) : m_trigger(std::move(trigger)), m_write(std::move(write)) {}
    void beforeExecute(const QString &statement) override
    {
        EmbeddedDialect::beforeExecute(statement);
        if (m_write && statement.trimmed().startsWith(m_trigger)) {
            m_write();
            m_write = nullptr;
        }
    }

private:
    QString m_trigger;
    std::function<void()> m_write;
};

// The embedded engine refusing, once, the first statement whose text begins with `trigger`
// (the fault injection of the engine, armed for that statement).
class RefusesOnce : public EmbeddedDialect {
public:
    explicit RefusesOnce(QString trigger) : m_trigger(std::move(trigger)) {}
    void beforeExecute(const QString &statement) override
    {
        if (!m_trigger.isEmpty() && statement.trimmed().startsWith(m_trigger)) {
            m_trigger.clear();
            failStatementOfThisConnection(statementsExecuted() + 1);
        }
        EmbeddedDialect::beforeExecute(statement);
    }

private:
    QString m_trigger;
};

// The figures a run shows: TOTAL (every carcass of the lot) and the legend's abbreviations.
struct Shown {
    double total = 0;
    QStringList legend;
};

// Every text of every page of the report as generated now.
QStringList pageTexts(Report &report)
{
    report.generate();
    QStringList out;
    const auto document = report.document();
    for (int page = 0; page < document->pageCount(); ++page) {
        for (const PageElement &e : document->elements(page)) {
            if (e.itemName != QLatin1String("ppSystemVariable1"))  // the emission time
                out << e.text;
        }
    }
    return out;
}

Shown shownBy(R101Report &report)
{
    Shown s;
    DataSet &lots = report.data.cds_Relatorio;
    Query &headers = report.data.Q_SiglasCabecalho;
    int p = 1;
    for (headers.first(); !headers.eof(); headers.next(), ++p) {
        if (headers.value("SIGLA").toString() == "TOTAL")
            break;
    }
    for (lots.first(); !lots.eof(); lots.next())
        s.total += lots.fieldByName(QStringLiteral("COLUNA%1").arg(p)).asFloat();
    DataSet &legend = report.data.cdsLegendaHabilitacao;
    for (legend.first(); !legend.eof(); legend.next())
        s.legend << legend.fieldByName("SIGLA").asString();
    return s;
}

}  // namespace

class TestR101Snapshot : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PlantFixture> plant;
    std::unique_ptr<SessionFixture> session;
    qint64 line = 0, lot = 0, ue = 0, order = 0;
    int added = 0;
    QStringList errors;

    // Before the statement beginning with `trigger`, another program adds a carcass of the day
    // from the chamber `origin`.
    void useWriterBefore(const QString &trigger, qint64 origin)
    {
        Connection *c = session->connection();
        c->close();
        c->setDialectFactory([this, trigger, origin] {
            return std::make_unique<WriterInTheMiddle>(trigger, [this, origin] {
                plant->addCarcass({.lote = lot, .camara = origin, .camaraB = origin});
                ++added;
            });
        });
        c->open();
    }

private slots:
    void initTestCase()
    {
        plant = std::make_unique<PlantFixture>();
        plant->addCompany();
        plant->setParametros(1, 1);
        plant->addStandardControlPoints();
        line = plant->addLine();
        ue = plant->addDestination("UE", "União Europeia", 1);
        order = plant->addPurchaseOrder(line);
        lot = plant->addLot({.ordemCompra = order, .destino = ue, .curral = {3}});
        for (int i = 0; i < 3; ++i)
            plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        // In WAL mode a writer commits while a reader's transaction goes on, as on Oracle.
        plant->exec("PRAGMA journal_mode = WAL");
        session = std::make_unique<SessionFixture>(*plant);
        AppServices::setExceptionDisplay([this](const QString &message) { errors << message; });
    }

    void aRunOfTheFormReadsOneState()
    {
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> owned(form);
        form->show();
        form->DBLookupComboBoxLinha->setKeyValue(double(line));
        form->cxDateEditDataAbate->setDate(PlantFixture::defaultDay());
        Shown shown;
        // The preview's pages read the legend: the carcass is added between the day's counts'
        // statement and it, after the lots and the header rows were read.
        form->openPreview = [&](Report &report) {
            report.generate();
            shown = shownBy(form->report());
        };
        useWriterBefore(QStringLiteral("WITH LADOS_DIA"), plant->addDestination("TARDE", "Chegou durante a execução", 50));
        form->B_Visualiza->Click();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(added, 1);
        QCOMPARE(shown.total, 3.0);
        QCOMPARE(shown.legend, QStringList{"UE"});

        // The run ended, and its read with it: the next run shows the carcass everywhere.
        form->B_Visualiza->Click();
        QCOMPARE(shown.total, 4.0);
        QCOMPARE(shown.legend, QStringList({"UE", "TARDE"}));
    }

    void aPdfExportReadsOneState()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath("r101.pdf");
        const QByteArray day = PlantFixture::defaultDay().toString("dd/MM/yyyy").toLatin1();
        const auto exported = [&] {
            R101EntryPoint::exportPdf(double(line), day.constData(), pdf.toUtf8().constData());
            QProcess text;
            text.start("pdftotext", {"-layout", pdf, "-"});
            text.waitForFinished(30000);
            return QString::fromUtf8(text.readAllStandardOutput());
        };
        // Added from a new chamber after the lots, header rows and counts were read, before the
        // legend is: the legend of this run does not know it, the next run's does.
        useWriterBefore(QStringLiteral("SELECT SIGLA, DESCRICAO, PRIORIDADE"),
                        plant->addDestination("NOITE", "Chegou durante a exportação", 60));
        const int before = added;
        const QString page = exported();
        QCOMPARE(added, before + 1);
        QVERIFY2(page.contains("Legenda") && !page.contains("NOITE"), qPrintable(page));
        QVERIFY(exported().contains("NOITE"));
    }

    // Each archived day is read on its own: a lot added as the day's report begins, after the
    // line's lots were counted, is in that day's report and in its manifest row (the row says what
    // the file lists), and the next run finds the file as the day is now and keeps it.
    void anArchivedDayReadsOneState()
    {
        QTemporaryDir out;
        const QDate day = PlantFixture::defaultDay();
        Connection *c = session->connection();
        c->close();
        c->setDialectFactory([this, day] {
            return std::make_unique<WriterInTheMiddle>(QStringLiteral("SELECT SIF, LOTE"), [this, day] {
                const qint64 late =
                    plant->addLot({.ordemCompra = order, .data = day, .destino = ue, .sequencia = 2, .curral = {1}});
                plant->addCarcass({.lote = late, .camara = ue, .camaraB = ue});
                ++added;
            });
        });
        c->open();
        const int before = added;
        R101Archive archive(c);
        const R101Archive::Options options{out.path(), day, day, line, false};
        const R101Archive::Result first = archive.run(options);
        QVERIFY2(first.failures.isEmpty(), qPrintable(first.failures.join('\n')));
        QCOMPARE(added, before + 1);
        QCOMPARE(first.manifest.size(), 1);
        QCOMPARE(first.manifest.first().lots, 2);

        const R101Archive::Result second = archive.run(options);
        QCOMPARE(second.written, 0);
        QCOMPARE(second.unchanged, 1);
        QCOMPARE(second.manifest.first().lots, 2);
    }

    // Another program commits while the preview of a run is open (the engine in its rollback
    // journal, where an open read would hold every writer back): it gets through at once, the
    // preview sends nothing, and its pages, printed again, still show the run's own figures.
    void aWriterGetsThroughWhileThePreviewIsOpen()
    {
        PlantFixture journal;
        journal.addCompany();
        journal.setParametros(1, 1);
        journal.addStandardControlPoints();
        const qint64 journalLine = journal.addLine();
        const qint64 dest = journal.addDestination("UE", "União Europeia", 1);
        const qint64 journalLot =
            journal.addLot({.ordemCompra = journal.addPurchaseOrder(journalLine), .destino = dest, .curral = {3}});
        for (int i = 0; i < 3; ++i)
            journal.addCarcass({.lote = journalLot, .camara = dest, .camaraB = dest});
        SessionFixture local(journal);
        Connection *c = local.connection();

        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> owned(form);
        form->show();
        form->DBLookupComboBoxLinha->setKeyValue(double(journalLine));
        form->cxDateEditDataAbate->setDate(PlantFixture::defaultDay());
        QStringList shownFirst, shownAfterTheWrite;
        Shown figures;
        quint64 statementsWhileOpen = 0;
        QString writerError;
        form->openPreview = [&](Report &report) {
            const quint64 before = c->statementExecutions();
            shownFirst = pageTexts(report);
            try {
                journal.addCarcass({.lote = journalLot, .camara = dest, .camaraB = dest});
            } catch (const std::exception &e) {
                writerError = QString::fromUtf8(e.what());
            }
            shownAfterTheWrite = pageTexts(report);  // printing from the preview generates again
            figures = shownBy(form->report());
            statementsWhileOpen = c->statementExecutions() - before;
        };
        errors.clear();
        form->B_Visualiza->Click();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QVERIFY2(writerError.isEmpty(), qPrintable(writerError));
        QCOMPARE(journal.queryInteger("SELECT COUNT(*) FROM REGISTRO_ABATE"), 4);
        QCOMPARE(statementsWhileOpen, quint64(0));
        QVERIFY(!shownFirst.isEmpty());
        QCOMPARE(shownAfterTheWrite, shownFirst);
        QCOMPARE(figures.total, 3.0);

        form->B_Visualiza->Click();  // a new run, a new read
        QCOMPARE(figures.total, 4.0);
    }

    // A run whose statement is refused half-way ends its read with it: the engine is outside any
    // transaction once the failure is shown, and the next run reads the database as it is then,
    // a carcass added meanwhile included.
    void aFailedRunEndsItsRead()
    {
        auto *form = TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>();
        std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> owned(form);
        form->show();
        form->DBLookupComboBoxLinha->setKeyValue(double(line));
        form->cxDateEditDataAbate->setDate(PlantFixture::defaultDay());
        int previews = 0;
        Shown shown;
        form->openPreview = [&](Report &report) {
            ++previews;
            report.generate();
            shown = shownBy(form->report());
        };
        Connection *c = session->connection();
        c->close();
        // The day's counts are refused, after the lots and the header rows were read.
        c->setDialectFactory([] { return std::make_unique<RefusesOnce>(QStringLiteral("WITH LADOS_DIA")); });
        c->open();
        errors.clear();
        form->B_Visualiza->click();  // as the user clicks: a failure is shown
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("Falha de banco de dados provocada"), qPrintable(errors.first()));
        QCOMPARE(previews, 0);

        QVERIFY(c->connected());
        const QVariant handle = c->database().driver()->handle();
        QCOMPARE(QByteArray(handle.typeName()), QByteArray("sqlite3*"));
        QVERIFY2(sqlite3_get_autocommit(*static_cast<sqlite3 *const *>(handle.constData())) != 0,
                 "the failed run left its read transaction open");

        const qint64 later = plant->addDestination("DEPOIS", "Chegou depois da falha", 70);
        plant->addCarcass({.lote = lot, .camara = later, .camaraB = later});
        errors.clear();
        form->B_Visualiza->click();  // as the user clicks: a failure is shown
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(previews, 1);
        QCOMPARE(shown.total, double(plant->queryInteger("SELECT COUNT(*) FROM REGISTRO_ABATE")));
        QVERIFY2(shown.legend.contains("DEPOIS"), qPrintable(shown.legend.join(',')));
    }
};

QTEST_MAIN(TestR101Snapshot)
#include "tst_r101snapshot.moc"
