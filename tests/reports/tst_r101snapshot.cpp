// One report run reads one state of the database: a carcass another program adds while the run
// is under way (slaughter goes on during the day) shows in the next run, never in half of this one.
// The archive reads a line's days so too, their lot counts included.

#include "platform/plantdb/EmbeddedDialect.h"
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

    // A lot added as the day's report begins, after the line's lots were counted, is neither
    // counted nor printed by this archive run. The next run finds the day with more lots than
    // its manifest row says and writes it again, although the file still matches its checksum.
    void anArchivedLineReadsOneState()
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
        QCOMPARE(first.manifest.first().lots, 1);

        const R101Archive::Result second = archive.run(options);
        QCOMPARE(second.written, 1);
        QCOMPARE(second.unchanged, 0);
        QCOMPARE(second.manifest.first().lots, 2);
        QCOMPARE(archive.run(options).unchanged, 1);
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
