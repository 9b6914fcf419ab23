// The server ending the module's session (an idle limit, a restart, a killed session) at a
// chosen statement: first, middle or last of a report run, during the archive, during a lookup's
// search. The next use reconnects with the same settings and the session set-up (role,
// national-language settings, the session's current company), the run is retried once from its
// start and shows everything; a second loss is one Portuguese message, and nothing half-read is
// shown.

#include "forms/DataLookupComboBox.h"
#include "forms/ToolBarParts.h"
#include "lookup/C_PesquisaGlobal7.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "reports/r101/archive/R101Archive.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/hardening/HardeningSupport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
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

// The server ends the open session at the n-th statement from now on.
void endSessionAtNext(Connection *connection, int n)
{
    EmbeddedDialect &dialect = dialectOf(connection);
    dialect.endThisSessionAtStatement(dialect.statementsExecuted() + n);
}

double sessionCompany(Connection *connection)
{
    Query q(connection);
    q.setSql({QStringLiteral("SELECT ZELAN.PKG_ZELAN.GET_EMPRESA EMPRESA FROM DUAL")});
    q.open();
    return q.value(0).toDouble();
}

// What one press of "&Visualiza" showed.
struct Shown {
    int previews = 0;
    int lots = 0;
    double received = 0;
    QStringList legend;
};

}  // namespace

class TestSessionRecovery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PlantFixture> plant;
    std::unique_ptr<SessionFixture> session;
    qint64 line = 0;
    QStringList errors;

    Shown press(Form &form)
    {
        Shown shown;
        form.openPreview = [&](Report &report) {
            report.generate();
            ++shown.previews;
            DataSet &lots = form.report().data.cds_Relatorio;
            shown.lots = lots.recordCount();
            for (lots.first(); !lots.eof(); lots.next())
                shown.received += lots.fieldByName(QStringLiteral("TOTAL_RECEBIDO")).asFloat();
            DataSet &legend = form.report().data.cdsLegendaHabilitacao;
            for (legend.first(); !legend.eof(); legend.next())
                shown.legend << legend.fieldByName(QStringLiteral("SIGLA")).asString();
        };
        errors.clear();
        form.B_Visualiza->click();  // as the user clicks: a failure is shown
        return shown;
    }

    std::unique_ptr<Form> newForm()
    {
        auto *form = TCF_Global_Form7::create<Form>();
        form->show();
        form->DBLookupComboBoxLinha->setKeyValue(double(line));
        form->cxDateEditDataAbate->setDate(PlantFixture::defaultDay());
        return std::unique_ptr<Form>(form);
    }

private slots:
    void initTestCase()
    {
        quietPlatformNotes();
        plant = std::make_unique<PlantFixture>();
        plant->addCompany({.codigo = 1});
        plant->addCompany({.codigo = 2});
        plant->setParametros(1, 1);
        plant->addStandardControlPoints();
        line = plant->addLine();
        const qint64 ue = plant->addDestination("UE", "União Europeia", 1);
        const qint64 mi = plant->addDestination("MI", "Mercado Interno", 2);
        const qint64 oc = plant->addPurchaseOrder(line);
        const qint64 lot1 = plant->addLot({.ordemCompra = oc, .destino = ue, .sequencia = 1, .curral = {4}});
        const qint64 lot2 = plant->addLot({.ordemCompra = oc, .destino = ue, .sequencia = 2, .curral = {3}});
        plant->addCarcass({.lote = lot1, .camara = ue, .camaraB = ue});
        plant->addCarcass({.lote = lot2, .camara = mi, .camaraB = mi});
        plant->exec(QStringLiteral("CREATE TABLE PRODUTO (CODIGO NUMBER(10), NOME VARCHAR2(60))"));
        plant->exec(QStringLiteral("INSERT INTO PRODUTO VALUES (1, 'Alcatra'), (2, 'Acem'), (3, 'Picanha')"));
        session = std::make_unique<SessionFixture>(*plant);
        AppServices::setExceptionDisplay([this](const QString &message) { errors << message; });
    }

    void cleanup() { EmbeddedDialect::endSessionAtStatement(0); }

    // The session ends at the run's first, middle or last statement (the letterhead's, in a
    // form's first run, which reads it): the run is done again on a new session, with the
    // company the session had, and shows the whole report once.
    void aRunSurvivesTheSessionEndingOnce_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("first statement") << "first" << false;
        QTest::newRow("middle statement") << "middle" << false;
        QTest::newRow("last statement") << "last" << false;
        QTest::newRow("the letterhead, last of a first run") << "last" << true;
    }
    void aRunSurvivesTheSessionEndingOnce()
    {
        QFETCH(QString, where);
        QFETCH(bool, firstRun);
        Connection *c = session->connection();
        session->library()->SetEmpresa(2);
        auto measured = newForm();
        if (!firstRun)
            press(*measured);  // the letterhead is read once per form and company: later runs do without
        const int before = dialectOf(c).statementsExecuted();
        const Shown reference = press(*measured);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        const int statements = dialectOf(c).statementsExecuted() - before;
        QVERIFY(statements >= 5);

        const int k = where == QLatin1String("first") ? 1 : where == QLatin1String("middle") ? (statements + 1) / 2 : statements;
        auto form = newForm();
        if (!firstRun)
            press(*form);
        const quint64 openings = c->openingCount();
        endSessionAtNext(c, k);
        const Shown shown = press(*form);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(shown.previews, 1);
        QCOMPARE(shown.lots, reference.lots);
        QCOMPARE(shown.received, reference.received);
        QCOMPARE(shown.legend, reference.legend);
        QCOMPARE(c->openingCount(), openings + 1);
        QCOMPARE(sessionCompany(c), 2.0);
        session->library()->SetEmpresa(1);
    }

    // Ended again on the new session: one message naming the cause, no preview, nothing of the
    // run shown; once the server keeps the session, the next press works.
    void aSecondLossIsOneMessage()
    {
        Connection *c = session->connection();
        auto form = newForm();
        // Every new session ends at its fifth statement, the second of the run after the set-up.
        EmbeddedDialect::endSessionAtStatement(5);
        endSessionAtNext(c, 2);
        const Shown shown = press(*form);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(
            errors.first().startsWith(QStringLiteral("A conexão com o banco de dados foi encerrada pelo servidor (ORA-03113")),
            qPrintable(errors.first()));
        QCOMPARE(shown.previews, 0);

        EmbeddedDialect::endSessionAtStatement(0);
        const Shown again = press(*form);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
        QCOMPARE(again.previews, 1);
        QCOMPARE(again.lots, 2);
    }

    // A session that cannot be opened again: one message naming both causes.
    void aFailedReconnectionIsOneMessage()
    {
        Connection *c = session->connection();
        auto form = newForm();
        const QString database = c->param(QStringLiteral("Database"));
        endSessionAtNext(c, 1);
        // The server is gone: the new log-in fails.
        c->setDialectFactory([] {
            struct Unreachable : EmbeddedDialect {
                void afterOpen(QSqlDatabase &, const ParamList &) override
                {
                    throw DatabaseError(QStringLiteral("ORA-12541: TNS:não há listener"));
                }
            };
            return std::make_unique<Unreachable>();
        });
        const Shown shown = press(*form);
        c->setDialectFactory({});
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("encerrada pelo servidor (ORA-03113"))
                     && errors.first().contains(QStringLiteral("ORA-12541")),
                 qPrintable(errors.first()));
        QCOMPARE(shown.previews, 0);
        QCOMPARE(c->param(QStringLiteral("Database")), database);
        QCOMPARE(press(*form).previews, 1);
    }

    // During the archive: the day is read again on a new session and every file is written.
    void theArchiveSurvivesTheSessionEnding()
    {
        Connection *c = session->connection();
        c->ensureOpen();
        QTemporaryDir out;
        R101Archive archive(c);
        const QDate day = PlantFixture::defaultDay();
        endSessionAtNext(c, 3);  // inside the day's data steps
        const R101Archive::Result result = archive.run({out.path(), day.addDays(-1), day, line, false});
        QVERIFY2(result.failures.isEmpty(), qPrintable(result.failures.join('\n')));
        QCOMPARE(result.written, 1);
        QCOMPARE(result.manifest.size(), 2);
        QCOMPARE(result.manifest.last().lots, 2);
    }

    // During a lookup's search: the search is sent again on a new session and finds its rows.
    void aLookupSearchSurvivesTheSessionEnding()
    {
        Connection *c = session->connection();
        c->ensureOpen();
        TF_PesquisaGlobal7 dialog;
        int rows = -1;
        QString shown;
        QTimer::singleShot(0, [&] {
            dialog.fieldList->setCurrentIndex(dialog.fieldList->findText(QStringLiteral("NOME")));
            dialog.operatorList->setCurrentIndex(dialog.operatorList->findText(QStringLiteral("Iniciado")));
            dialog.Word_Search->setText(QStringLiteral("A"));
            endSessionAtNext(c, 1);
            errors.clear();
            dialog.B_Localiza->click();
            shown = errors.join('\n');
            rows = dialog.window()->inModalLoop() ? dialog.cdsMain->recordCount() : -1;
            dialog.B_CancelaClick();
        });
        dialog.Open(QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"), 2, 2, 1, pgWordSearch, QString());
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
        QCOMPARE(rows, 2);
    }
};

QTEST_MAIN(TestSessionRecovery)
#include "tst_sessionrecovery.moc"
