// The module only reads the plant database: connecting, changing the company, the report on
// screen, on the printer and as a PDF file, and both lookup dialogs leave the file byte for byte
// as it was, with no journal or write-ahead log beside it.

#include "forms/U_Preview7.h"
#include "library/ModuleLifecycle.h"
#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/hardening/HardeningSupport.h"
#include "tests/lookup/LookupTestSupport.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

class TestNoWrites : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { quietPlatformNotes(); }

    void theModuleLeavesThePlantDatabaseAsItWas()
    {
        QTemporaryDir dir, out;
        QVERIFY(dir.isValid() && out.isValid());
        PlantFixture plant({1}, dir.filePath(QStringLiteral("plant.db")));
        plant.addCompany();
        plant.setParametros(1, 1);
        plant.addStandardControlPoints();
        const qint64 line = plant.addLine();
        const qint64 ue = plant.addDestination("UE", "União Europeia", 1);
        const qint64 lot = plant.addLot({.ordemCompra = plant.addPurchaseOrder(line), .destino = ue, .curral = {2}});
        const qint64 carcass = plant.addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        plant.addAnomaly({.registro = carcass, .ponto = "PE", .banda = "AB", .anterior = ue, .atual = ue});
        plant.exec(QStringLiteral("CREATE TABLE PRODUTO (CODIGO NUMBER(10), NOME VARCHAR2(60), ATIVO NUMBER(1))"));
        plant.exec(QStringLiteral("INSERT INTO PRODUTO VALUES (1, 'Alcatra', 1), (2, 'Acem', 0), (3, 'Picanha', 1)"));
        plant.close();
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
        const QByteArray before = checksum(plant.path());
        QVERIFY(!before.isEmpty());

        ShownMessages shown;
        SessionFixture::prepareEnvironment();
        ModuleLifecycle::startUp();
        const QByteArray settings = SessionFixture::settingsText(plant);
        ModuleLifecycle::dbSyncXE(settings.constData());
        ModuleLifecycle::setEmpresa(1);
        const QByteArray day = PlantFixture::defaultDay().toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        const QByteArray pdf = out.filePath(QStringLiteral("export.pdf")).toUtf8();
        ModuleLifecycle::exportPdf(double(line), day.constData(), pdf.constData());

        int previews = 0;
        {
            ModalCloser closer([](QWidget *w) {
                auto *preview = qobject_cast<TCF_Preview7 *>(w);
                return !preview || preview->Executed;
            });
            ModuleLifecycle::openReport(0);
            TF_RResumoDesclassificacoesRastreabilidade *form = F_RResumoDesclassificacoesRastreabilidade;
            QVERIFY(form);
            form->cxDateEditDataAbate->setDate(PlantFixture::defaultDay());
            form->ppRelatorio().setPrintDialog([&](QPrinter &printer) {
                printer.setOutputFileName(out.filePath(QStringLiteral("printed.pdf")));
                return true;
            });
            form->B_Visualiza->click();
            form->B_Imprime->click();
            previews = int(closer.classNames().count(QStringLiteral("TCF_Preview7")));
            form->close();
        }

        QStringList single, multi;
        whileOpen(
            *F_PesquisaGlobal7,
            [&] {
                F_PesquisaGlobal7->Word_Search->setText(QStringLiteral("A"));
                search(*F_PesquisaGlobal7);
                single = column(*F_PesquisaGlobal7, QStringLiteral("CODIGO"));
            },
            [&] {
                F_PesquisaGlobal7->Open(QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"), 1, 2, 1, pgWordSearch,
                                        QStringLiteral("NOME"));
            });
        F_PesquisaGlobal7Report->parametrosPesquisa.Sql = QStringLiteral("SELECT 0 AS SEL, CODIGO, NOME, ATIVO FROM PRODUTO");
        F_PesquisaGlobal7Report->parametrosPesquisa.utilizaMultiplasSelecao = true;
        whileOpen(
            *F_PesquisaGlobal7Report,
            [&] {
                F_PesquisaGlobal7Report->b_SelecionarTodosClick();
                multi = column(*F_PesquisaGlobal7Report, QStringLiteral("SEL"));
            },
            [&] { F_PesquisaGlobal7Report->Open(); });

        ModuleLifecycle::libExit();
        ModuleLifecycle::unload();

        // Everything above really ran.
        QCOMPARE(shown.errors, QStringList());
        QCOMPARE(previews, 1);
        QVERIFY(QFileInfo(QString::fromUtf8(pdf)).size() > 0);
        QVERIFY(QFileInfo(out.filePath(QStringLiteral("printed.pdf"))).size() > 0);
        QCOMPARE(single, QStringList({"2", "1"}));
        QCOMPARE(multi, QStringList({"1", "1"}));  // the active products

        QCOMPARE(checksum(plant.path()), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), filesBefore);
        for (const char *suffix : {"-journal", "-wal", "-shm"})
            QVERIFY2(!QFileInfo::exists(plant.path() + QLatin1String(suffix)), suffix);
    }
};

QTEST_MAIN(TestNoWrites)
#include "tst_nowrites.moc"
