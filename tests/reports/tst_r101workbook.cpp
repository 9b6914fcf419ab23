// Report R101 as an XLSX workbook, read back by an independent reader (openpyxl) and compared
// cell by cell with the report's data sets after the same data steps: generated days (one with
// lots past 99, one with more header rows than slots), the empty day and the failing exports,
// with the reasons they give.

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/plantdb/DemoData.h"
#include "reports/r101/EntryPoint.h"
#include "reports/r101/R101Report.h"
#include "reports/r101/R101Workbook.h"
#include "platform/xlsx/XlsxFile.h"
#include "session/U_Global_Library.h"
#include "tests/fixtures/DemoSession.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/ReadOnlyFolder.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/fixtures/SmallDisk.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// What `work` writes on standard error (the descriptor, as a library's fprintf reaches it).
QByteArray standardErrorOf(const std::function<void()> &work)
{
    std::fflush(stderr);
    QTemporaryFile capture;
    if (!capture.open())
        qFatal("no file to capture standard error in");
    const int saved = ::dup(2);
    ::dup2(capture.handle(), 2);
    work();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    capture.seek(0);
    return capture.readAll();
}

QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

// A1 reference of a 1-based row and 0-based column.
QString cellRef(int row, int column)
{
    return columnName(column) + QString::number(row);
}

// The workbook as the reader sees it.
struct Sheet {
    QJsonObject json;

    QJsonObject cell(const QString &ref) const { return json.value("cells").toObject().value(ref).toObject(); }
    bool has(const QString &ref) const { return json.value("cells").toObject().contains(ref); }
    QVariant value(const QString &ref) const { return cell(ref).value("value").toVariant(); }
    QString text(const QString &ref) const { return cell(ref).value("value").toString(); }
    QStringList merged() const { return json.value("merged").toVariant().toStringList(); }
    double width(const QString &column) const { return json.value("widths").toObject().value(column).toDouble(); }
    // Every text cell of a column, top to bottom.
    QStringList columnTexts(int column) const
    {
        QStringList out;
        for (int row = 1; row <= json.value("maxRow").toInt(); ++row)
            out << text(cellRef(row, column));
        return out;
    }
};

Sheet readBack(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral(R101_PYTHON), {QStringLiteral(R101_XLSX_DUMP), path});
    if (!reader.waitForFinished(60000) || reader.exitCode() != 0)
        qFatal("The workbook reader failed: %s", reader.readAllStandardError().constData());
    const QJsonArray sheets = QJsonDocument::fromJson(reader.readAllStandardOutput()).object().value("sheets").toArray();
    if (sheets.size() != 1)
        qFatal("The workbook has %d sheets instead of one.", int(sheets.size()));
    return Sheet{sheets.first().toObject()};
}

// The report's data after the data steps of a report run, for comparison.
std::unique_ptr<R101Report> runReport(Connection *connection, double line, const QDate &day, double company)
{
    auto report = std::make_unique<R101Report>(connection);
    report->chosenLine = [line] { return line; };
    report->chosenDate = [day] { return day; };
    report->data.openLines();
    report->loadLots();
    report->readEmissionSwitch(company);
    report->MontaColunas();
    report->PreencheQuantidades();
    report->data.openLegend(line, day);
    return report;
}

QByteArray dayText(const QDate &day)
{
    return day.toString("dd/MM/yyyy").toLatin1();
}

}  // namespace

class TestR101Workbook : public QObject {
    Q_OBJECT
private slots:
    void everyCellMatchesTheReportsData_data()
    {
        QTest::addColumn<int>("lotsPerDay");
        QTest::addColumn<int>("carcassesPerLot");
        QTest::addColumn<int>("extraDestinations");
        QTest::newRow("a generated day") << 6 << 20 << 0;
        QTest::newRow("lots past 99") << 104 << 2 << 0;
        QTest::newRow("more header rows than slots") << 30 << 10 << 5;
    }
    void everyCellMatchesTheReportsData()
    {
        QFETCH(int, lotsPerDay);
        QFETCH(int, carcassesPerLot);
        QFETCH(int, extraDestinations);
        QTemporaryDir dir;
        DemoOptions options;
        options.days = 1;
        options.lotsPerDay = lotsPerDay;
        options.carcassesPerLot = carcassesPerLot;
        options.extraDestinations = extraDestinations;
        options.endDate = QDate(2026, 12, 15);
        DemoData::createFile(dir.filePath("plant.db"), options);
        DemoSession session(dir.filePath("plant.db"));
        const double line = DemoData::MainLine;
        const QString path = dir.filePath("R101.xlsx");
        R101EntryPoint::exportXlsx(line, dayText(options.endDate).constData(), path.toUtf8().constData());
        QCOMPARE(QDir(dir.path()).entryList({"*.xlsx*", ".*.part"}, QDir::Files | QDir::Hidden), QStringList{"R101.xlsx"});

        const auto report = runReport(session.connection(), line, options.endDate, 1);
        R101ReportData &data = report->data;
        const Sheet sheet = readBack(path);
        QCOMPARE(sheet.json.value("title").toString(), QString("R101"));

        // Title block.
        DataSet &lots = data.cds_Relatorio;
        QVERIFY(lots.recordCount() >= lotsPerDay);
        lots.first();
        QCOMPARE(sheet.text("A1"), QString("Resumo Desclassificações Rastreabilidade"));
        QCOMPARE(sheet.text("A2"), QString("Linha Produção:"));
        QCOMPARE(sheet.text("C2"), lots.fieldByName("LINHA_PRODUCAO").asString());
        QCOMPARE(sheet.text("A3"), QString("Data do Abate:"));
        QCOMPARE(sheet.text("C3"), QString("2026-12-15T00:00:00"));
        QCOMPARE(sheet.text("C4"), lots.fieldByName("SIF").asString());
        QCOMPARE(sheet.has("A5"), report->ImprimiDataEmissao);
        if (report->ImprimiDataEmissao) {
            QCOMPARE(sheet.text("A5"), QString("Emissão:"));
            QCOMPARE(sheet.cell("C5").value("type").toString(), QString("datetime"));
        }

        // Captions: every header row, those the printed report has no slot for included, in
        // the report's two rows.
        QStringList captions;
        Query &rows = data.Q_SiglasCabecalho;
        for (rows.first(); !rows.eof(); rows.next())
            captions << rows.value("CABECALHO").toString();
        if (extraDestinations > 0) {
            QVERIFY(captions.size() > 19);
            QCOMPARE(captions.last(), QString("TOTAL"));
        }
        const int slotCount = int(captions.size());
        QVERIFY(slotCount >= 9);
        const int lastColumn = 2 + slotCount;
        const QStringList merged = sheet.merged();
        QVERIFY(merged.contains("B7:C7"));
        QCOMPARE(sheet.text("B7"), QString("Animais"));
        QVERIFY(merged.contains("D7:K7"));
        QCOMPARE(sheet.text("D7"), QString("Desclassificações"));
        QVERIFY(merged.contains(QStringLiteral("L7:%1").arg(cellRef(7, lastColumn))));
        QCOMPARE(sheet.text("L7"), QString("Total por Habilitação"));
        for (const char *fixed : {"A8:A9", "B8:B9", "C8:C9", "G8:I8"})
            QVERIFY2(merged.contains(QLatin1String(fixed)), fixed);
        QCOMPARE(sheet.text("A8") + "|" + sheet.text("B8") + "|" + sheet.text("C8"), QString("Lote|Recebidos|Habilitação"));
        QCOMPARE(sheet.text("G9"), QString("Sequestro"));
        for (int p = 1; p <= slotCount; ++p) {
            const int column = 2 + p;
            const bool underSlot4 = p == 5 || p == 6;
            QCOMPARE(sheet.text(cellRef(underSlot4 ? 9 : 8, column)), captions.at(p - 1));
            if (p != 4 && !underSlot4)
                QVERIFY(merged.contains(cellRef(8, column) + ":" + cellRef(9, column)));
            // Every caption fits its column (slot 4's the three columns under it).
            const double room = p == 4 ? sheet.width("G") + sheet.width("H") + sheet.width("I") : sheet.width(columnName(column));
            QVERIFY2(room >= captions.at(p - 1).size(), qPrintable(captions.at(p - 1)));
        }
        QVERIFY(!sheet.has(cellRef(8, lastColumn + 1)));

        // One row per lot in the report's order, then the totals as formulas over them.
        int row = 10;
        double received = 0;
        QList<double> sums(slotCount, 0.0);
        for (lots.first(); !lots.eof(); lots.next(), ++row) {
            const int lotRow = row - 10;
            const QString lote = lots.fieldByName("LOTE").asString();
            QCOMPARE(sheet.cell(cellRef(row, 0)).value("type").toString(), QString("str"));
            QCOMPARE(sheet.text(cellRef(row, 0)), lote);
            const Field &heads = lots.fieldByName("TOTAL_RECEBIDO");
            QCOMPARE(sheet.has(cellRef(row, 1)), !heads.isNull());
            if (!heads.isNull())
                QCOMPARE(sheet.value(cellRef(row, 1)).toDouble(), heads.asFloat());
            received += heads.asFloat();
            QCOMPARE(sheet.text(cellRef(row, 2)), lots.fieldByName("DESTINO").asString());
            for (int p = 1; p <= slotCount; ++p) {
                const Field *field = lots.findField(QStringLiteral("COLUNA%1").arg(p));
                const double count = field ? field->asFloat() : data.count(lotRow, p);
                const QJsonObject c = sheet.cell(cellRef(row, 2 + p));
                QVERIFY2(c.value("value").toDouble() == count, qPrintable(QStringLiteral("lot %1, column %2").arg(lote).arg(p)));
                QCOMPARE(c.value("format").toString(), QString("#,##0.0"));
                sums[p - 1] += count;
            }
            QVERIFY(!sheet.has(cellRef(row, lastColumn + 1)));
        }
        if (lotsPerDay > 99)
            QVERIFY(sheet.columnTexts(0).contains("100"));
        const int totalRow = row;
        QCOMPARE(sheet.text(cellRef(totalRow, 0)), QString("TOTAL"));
        QCOMPARE(sheet.text(cellRef(totalRow, 1)), QStringLiteral("=SUM(B10:B%1)").arg(totalRow - 1));
        QCOMPARE(sheet.cell(cellRef(totalRow, 1)).value("result").toDouble(), received);
        // The totals row is bold throughout, as the period's workbook writes its own.
        QVERIFY(sheet.cell(cellRef(totalRow, 0)).value("bold").toBool());
        QVERIFY(sheet.cell(cellRef(totalRow, 1)).value("bold").toBool());
        double nonZero = 0;
        for (int p = 1; p <= slotCount; ++p) {
            const QString column = columnName(2 + p);
            const QJsonObject c = sheet.cell(cellRef(totalRow, 2 + p));
            QCOMPARE(c.value("value").toString(), QStringLiteral("=SUM(%1%2:%1%3)").arg(column).arg(10).arg(totalRow - 1));
            QCOMPARE(c.value("result").toDouble(), sums[p - 1]);
            QVERIFY2(c.value("bold").toBool(), qPrintable(QStringLiteral("the total of column %1 is not bold").arg(p)));
            QVERIFY(!sheet.cell(cellRef(totalRow - 1, 2 + p)).value("bold").toBool());
            nonZero += sums[p - 1];
        }
        QVERIFY(nonZero > 0);

        // The legend below the table.
        row = totalRow + 2;
        QCOMPARE(sheet.text(cellRef(row, 0)), QString("Legenda"));
        QCOMPARE(sheet.text(cellRef(row + 1, 0)) + "|" + sheet.text(cellRef(row + 1, 1)), QString("Sigla|Descrição"));
        row += 2;
        DataSet &legend = data.cdsLegendaHabilitacao;
        QVERIFY(!legend.isEmpty());
        for (legend.first(); !legend.eof(); legend.next(), ++row) {
            QCOMPARE(sheet.text(cellRef(row, 0)), legend.fieldByName("SIGLA").asString());
            QCOMPARE(sheet.text(cellRef(row, 1)), legend.fieldByName("DESCRICAO").asString());
        }
        QCOMPARE(sheet.json.value("maxRow").toInt(), row - 1);

        // Frozen captions; A4 landscape, one page wide.
        QCOMPARE(sheet.json.value("freeze").toString(), QString("A10"));
        QCOMPARE(sheet.json.value("orientation").toString(), QString("landscape"));
        QCOMPARE(sheet.json.value("paperSize").toInt(), 9);
        QVERIFY(sheet.json.value("fitToPage").toBool());
        QCOMPARE(sheet.json.value("fitToWidth").toInt(1), 1);
        QCOMPARE(sheet.json.value("fitToHeight").toInt(), 0);
    }

    // A day of more header rows than the header query keeps (24: eight reason rows, fifteen
    // origins and TOTAL): the sheet has the columns past the 22 too, TOTAL last, with every
    // lot's count and their sums.
    void headerRowsPastTheCutAreColumnsToo()
    {
        PlantFixture fx;
        fx.addCompany({.codigo = 1, .sif = "1204", .cidade = "Araguaína", .uf = "TO"});
        fx.setParametros(1, 1);
        fx.addStandardControlPoints();
        const qint64 line = fx.addLine({.descricao = "Abate Bovinos"});
        const qint64 ue = fx.addDestination("UE", "União Europeia", 1);
        const qint64 oc = fx.addPurchaseOrder(line);
        const qint64 lot = fx.addLot({.ordemCompra = oc, .destino = ue, .sequencia = 7});
        fx.addLot({.ordemCompra = oc, .destino = ue, .sequencia = 8});
        for (int i = 0; i < 15; ++i) {
            const qint64 d = fx.addDestination(QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')), QString(), 10 + i);
            for (int c = 0; c <= i / 7; ++c)
                fx.addCarcass({.lote = lot, .camara = d, .camaraB = d});
        }
        fx.close();
        SessionFixture session(fx);
        QTemporaryDir dir;
        const QString path = dir.filePath("cut.xlsx");
        R101EntryPoint::exportXlsx(double(line), dayText(PlantFixture::defaultDay()).constData(), path.toUtf8().constData());
        const auto report = runReport(session.connection(), double(line), PlantFixture::defaultDay(), 1);
        QCOMPARE(report->data.Q_SiglasCabecalho.recordCount(), 22);

        const Sheet sheet = readBack(path);
        // Columns D (slot 1) on: the 22 header rows, then D14 and TOTAL.
        QCOMPARE(sheet.text(cellRef(8, 2 + 22)), QString("D13"));
        QCOMPARE(sheet.text(cellRef(8, 2 + 23)), QString("D14"));
        QCOMPARE(sheet.text(cellRef(8, 2 + 24)), QString("TOTAL"));
        QVERIFY(!sheet.has(cellRef(8, 2 + 25)));
        // Lot 07 has every carcass: 3 of D14 (6 halves), 24 in all; lot 08 none.
        QCOMPARE(sheet.value(cellRef(10, 2 + 23)).toDouble(), 3.0);
        QCOMPARE(sheet.value(cellRef(10, 2 + 24)).toDouble(), 24.0);
        QCOMPARE(sheet.value(cellRef(11, 2 + 24)).toDouble(), 0.0);
        QCOMPARE(sheet.cell(cellRef(12, 2 + 24)).value("result").toDouble(), 24.0);
        QCOMPARE(sheet.text(cellRef(7, 2 + 9)), QString("Total por Habilitação"));
        QVERIFY(sheet.merged().contains(QStringLiteral("L7:%1").arg(cellRef(7, 2 + 24))));
    }

    void theEmptyDayHasCaptionsAndNoRows()
    {
        PlantFixture fx;
        fx.addCompany();
        fx.setParametros(1, 0);
        fx.addStandardControlPoints();
        const qint64 line = fx.addLine({.descricao = "Abate Bovinos"});
        fx.close();
        SessionFixture session(fx);
        QTemporaryDir dir;
        const QString path = dir.filePath("empty.xlsx");
        R101EntryPoint::exportXlsx(double(line), dayText(PlantFixture::defaultDay()).constData(), path.toUtf8().constData());

        const Sheet sheet = readBack(path);
        QCOMPARE(sheet.text("C2"), QStringLiteral("%1 - Abate Bovinos").arg(line));
        QVERIFY(!sheet.has("A5"));  // this company does not print the emission date
        QCOMPARE(sheet.text("A8"), QString("Lote"));
        QCOMPARE(sheet.text("L8"), QString("TOTAL"));  // the header rows do not depend on lots
        QCOMPARE(sheet.text("A10"), QString("Nenhum lote abatido nesta linha na data escolhida."));
        QCOMPARE(sheet.json.value("maxRow").toInt(), 10);
        QVERIFY(!sheet.columnTexts(0).contains("TOTAL"));
        QVERIFY(!sheet.columnTexts(0).contains("Legenda"));
    }

    void aFailingExportLeavesNothingBehind_data()
    {
        QTest::addColumn<double>("line");
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QString>("file");  // relative to the output folder
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown line") << 999.0 << QByteArray("15/12/2026") << "r.xlsx"
                                      << "A linha de produção 999 não é";
        QTest::newRow("a day that does not exist") << 1.0 << QByteArray("31/02/2026") << "r.xlsx"
                                                   << "A data 31/02/2026 não existe: o mês 02/2026 tem 28 dias.";
        QTest::newRow("not a date") << 1.0 << QByteArray("2026-02-15") << "r.xlsx"
                                    << "não é uma data válida";
        QTest::newRow("a negative year") << 1.0 << QByteArray("15/11/-2026") << "r.xlsx"
                                         << "A data 15/11/-2026 está fora das datas aceitas";
        QTest::newRow("empty path") << 1.0 << QByteArray("15/12/2026") << ""
                                    << "precisa de um caminho de saída";
        QTest::newRow("missing folder") << 1.0 << QByteArray("15/12/2026") << "no/such/folder/r.xlsx"
                                        << "no/such/folder não existe";
        QTest::newRow("a folder, not a file") << 1.0 << QByteArray("15/12/2026") << "taken"
                                              << "é uma pasta, não um arquivo";
    }
    void aFailingExportLeavesNothingBehind()
    {
        QFETCH(double, line);
        QFETCH(QByteArray, date);
        QFETCH(QString, file);
        QFETCH(QString, message);
        PlantFixture fx;
        fx.addCompany();
        fx.addStandardControlPoints();
        const qint64 id = fx.addLine();
        QCOMPARE(id, qint64(1));
        fx.close();
        SessionFixture session(fx);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("taken"));
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QByteArray path = file.isEmpty() ? QByteArray() : dir.filePath(file).toUtf8();
        try {
            R101EntryPoint::exportXlsx(line, date.constData(), path.constData());
            QFAIL("the export did not fail");
        } catch (const ModuleError &e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        QVERIFY(QDir(dir.filePath("taken")).isEmpty());
    }

    // Written into a folder nobody may write in, the workbook says so and leaves nothing there.
    void aReadOnlyFolderIsNamed()
    {
        PlantFixture fx;
        fx.addCompany();
        fx.addStandardControlPoints();
        const qint64 line = fx.addLine();
        fx.close();
        SessionFixture session(fx);
        const auto report = runReport(session.connection(), double(line), QDate(2026, 12, 15), 1);
        const R101Workbook book = R101Workbook::fromReport(*report);
        QTemporaryDir dir;
        const ReadOnlyFolder locked(dir.filePath("fechada"));
        QString message;
        locked.run([&] {
            try {
                book.write(locked.filePath("r.xlsx"));
            } catch (const ModuleError &e) {
                message = e.message();
            }
        });
        QVERIFY2(message.contains("não há permissão para gravar na pasta " + locked.path()), qPrintable(message));
        QVERIFY(QDir(locked.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    // Every error of the spreadsheet library reaches the operator as a Portuguese clause, never
    // as the library's English text.
    void libraryErrorsInPortuguese_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("memory") << int(LXW_ERROR_MEMORY_MALLOC_FAILED) << "faltou memória para montar a planilha";
        QTest::newRow("temporary files") << int(LXW_ERROR_CREATING_TMPFILE) << "não foi possível criar os arquivos temporários";
        QTest::newRow("zip") << int(LXW_ERROR_ZIP_FILE_ADD) << "a gravação do arquivo compactado da planilha falhou";
        QTest::newRow("too big") << int(LXW_ERROR_ZIP_BAD_ZIP_FILE)
                                 << "a planilha passa do tamanho que um arquivo XLSX comum admite";
        QTest::newRow("long text") << int(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED) << "um texto passa de 32.767 caracteres";
        QTest::newRow("too many rows") << int(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE) << "a tabela passa do número de linhas";
    }
    void libraryErrorsInPortuguese()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        QVERIFY2(XlsxFile::reason(lxw_error(error)).startsWith(reason), qPrintable(XlsxFile::reason(lxw_error(error))));
        for (int e = LXW_ERROR_MEMORY_MALLOC_FAILED; e < LXW_MAX_ERRNO; ++e) {
            const QString said = XlsxFile::reason(lxw_error(e));
            QVERIFY2(!said.isEmpty() && !said.contains(QString::fromUtf8(lxw_strerror(lxw_error(e))), Qt::CaseInsensitive),
                     qPrintable(said));
        }
    }

    void aNullPointerIsRefused()
    {
        PlantFixture fx;
        fx.addCompany();
        fx.close();
        SessionFixture session(fx);
        QVERIFY_THROWS_EXCEPTION(ModuleError, R101EntryPoint::exportXlsx(1, nullptr, "/tmp/r.xlsx"));
        QVERIFY_THROWS_EXCEPTION(ModuleError, R101EntryPoint::exportXlsx(1, "15/12/2026", nullptr));
    }

    // The workbook is written by the rules of the PDF (the one output-file writer): a file
    // nobody may write, a FIFO or a device is refused and stays as it was, the longest name the
    // file system allows works, and a full disk leaves the old file and says so, with nothing of
    // the spreadsheet library's own English on standard error.
    void theWorkbookFollowsThePdfsRules_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");  // empty: written
        for (const char *output : {"pdf", "xlsx"}) {
            const QString o = QString::fromLatin1(output);
            QTest::addRow("%s over a file of mode 444", output) << o << "readonly"
                                                                << "está protegido contra gravação";
            QTest::addRow("%s over a FIFO", output) << o << "fifo"
                                                    << "é um FIFO (pipe nomeado), não um arquivo comum";
            QTest::addRow("%s over a device", output) << o << "device"
                                                      << "é um dispositivo, não um arquivo comum";
            QTest::addRow("%s with the longest name", output) << o << "long"
                                                              << "";
            QTest::addRow("%s on a full disk", output) << o << "full"
                                                       << "o disco está cheio";
        }
    }
    void theWorkbookFollowsThePdfsRules()
    {
        QFETCH(QString, output);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        std::unique_ptr<SmallDisk> disk;
        QString path = dir.filePath("r." + output);
        const QByteArray old = "an older file that must stay";
        if (target == "readonly" || target == "full") {
            if (target == "full") {
                disk = std::make_unique<SmallDisk>(64 * 1024);
                if (!disk->mounted())
                    QSKIP(qPrintable(disk->skipReason()));
                path = disk->filePath("r." + output);
            }
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
            f.close();
            if (target == "full")
                disk->fill();
            else
                QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        } else if (target == "fifo") {
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0644) == 0);
        } else if (target == "device") {
            if (::geteuid() != 0)
                QSKIP("only root may make a device node (a copy of /dev/full)");
            QVERIFY(::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0);
        } else {
            path = dir.filePath(QString(255 - 1 - output.size(), 'r') + "." + output);
        }
        struct stat before {};
        ::lstat(QFile::encodeName(path).constData(), &before);

        PlantFixture fx;
        fx.addCompany();
        fx.addStandardControlPoints();
        const qint64 line = fx.addLine();
        fx.close();
        SessionFixture session(fx);
        QString message;
        const QByteArray said = standardErrorOf([&] {
            try {
                if (output == "pdf")
                    R101EntryPoint::exportPdf(double(line), "15/12/2026", path.toUtf8().constData());
                else
                    R101EntryPoint::exportXlsx(double(line), "15/12/2026", path.toUtf8().constData());
            } catch (const ModuleError &e) {
                message = e.message();
            }
        });
        QVERIFY2(!said.contains("[ERROR]") && !said.contains("[WARNING]"), said.constData());
        const QString folder = QFileInfo(path).absolutePath();
        QCOMPARE(QDir(folder).entryList({".r101-*"}, QDir::AllEntries | QDir::Hidden | QDir::System), QStringList());
        if (reason.isEmpty()) {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            QVERIFY(QFileInfo(path).size() > 0);
            return;
        }
        QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
        struct stat after {};
        ::lstat(QFile::encodeName(path).constData(), &after);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        if (S_ISREG(after.st_mode)) {
            QFile kept(path);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), old);
        }
    }

    void aNewWorkbookReplacesAnOldOne()
    {
        PlantFixture fx;
        fx.addCompany();
        fx.addStandardControlPoints();
        const qint64 line = fx.addLine();
        fx.close();
        SessionFixture session(fx);
        QTemporaryDir dir;
        const QString path = dir.filePath("r.xlsx");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older file");
        old.close();
        R101EntryPoint::exportXlsx(double(line), "15/12/2026", path.toUtf8().constData());
        QCOMPARE(readBack(path).text("A1"), QString("Resumo Desclassificações Rastreabilidade"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"r.xlsx"});
    }
};

QTEST_MAIN(TestR101Workbook)
#include "tst_r101workbook.moc"
