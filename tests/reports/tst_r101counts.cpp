// The header rows and per-lot counts of report R101: the module's statements against an
// independent computation on generated plant days, hand-made cases that are easy to get wrong,
// and the day's counts (one statement) against the per-lot count that defines each figure.

#include "platform/data/Connection.h"
#include "platform/plantdb/DemoData.h"
#include "reports/r101/R101ReportData.h"
#include "tests/fixtures/DemoSession.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"
#include "tests/reports/R101PerLotCounts.h"
#include "tests/reports/R101Reference.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

QList<ReferenceHeader> moduleHeaders(Query &q)
{
    QList<ReferenceHeader> out;
    for (q.first(); !q.eof(); q.next()) {
        out.append({q.value("CABECALHO").toString(), q.value("SIGLA").toString(), q.value("TIPO_GRUPO").toString(),
                    q.value("CONDENACAO").toInt(), q.value("NAO_APREENDIDAS").toInt()});
    }
    return out;
}

QString describe(const ReferenceHeader &h)
{
    return QStringLiteral("%1/%2/%3/%4/%5").arg(h.cabecalho, h.sigla, h.tipoGrupo).arg(h.condenacao).arg(h.naoApreendidas);
}

// Runs the module's data steps for a line and day and returns COLUNAp of the lot, by lot id.
QMap<qint64, QList<double>> moduleCounts(R101ReportData &data, qint64 line, const QDate &day, QList<ReferenceHeader> *headers)
{
    data.loadLots(line, day);
    data.openHeaderRows(line, day);
    *headers = moduleHeaders(data.Q_SiglasCabecalho);
    data.preencheQuantidades(line, day);
    QMap<qint64, QList<double>> out;
    for (data.cds_Relatorio.first(); !data.cds_Relatorio.eof(); data.cds_Relatorio.next()) {
        QList<double> counts;
        for (int p = 1; p <= 19; ++p)
            counts << data.cds_Relatorio.fieldByName(QStringLiteral("COLUNA%1").arg(p)).asFloat();
        out[qint64(data.cds_Relatorio.fieldByName("ID_LOTE_ABATE").asFloat())] = counts;
    }
    return out;
}

// Every lot row's counts (its COLUNA fields) with the lot's LOTE, by lot id.
struct LotColumns {
    QString lote;
    QList<double> columns;
};
QMap<qint64, LotColumns> lotColumns(DataSet &lots)
{
    QMap<qint64, LotColumns> out;
    for (lots.first(); !lots.eof(); lots.next()) {
        LotColumns row{lots.fieldByName("LOTE").asString(), {}};
        for (int p = 1; p <= 19; ++p)
            row.columns << lots.fieldByName(QStringLiteral("COLUNA%1").arg(p)).asFloat();
        out.insert(qint64(lots.fieldByName("ID_LOTE_ABATE").asFloat()), row);
    }
    return out;
}

// Fills the counts of a line and day twice, with the day's counts and with the per-lot count,
// and returns the first difference as a sentence naming the lot, the column and both values
// (empty when they agree). Adds the lots, header rows and the sum of the figures compared.
QString dayCountsAgainstPerLot(R101ReportData &data, qint64 line, const QDate &day, int *lots, int *headerRows, double *sum)
{
    data.loadLots(line, day);
    data.openHeaderRows(line, day);
    QList<ReferenceHeader> headers = moduleHeaders(data.Q_SiglasCabecalho);
    data.preencheQuantidades(line, day);
    if (data.cds_Relatorio.recNo() > 0)
        return QStringLiteral("the day's counts left the lots on row %1, not on the first").arg(data.cds_Relatorio.recNo() + 1);
    const QMap<qint64, LotColumns> dayCounts = lotColumns(data.cds_Relatorio);
    R101PerLotCounts(data.Q_Relatorio.connection()).fill(data);
    const QMap<qint64, LotColumns> perLot = lotColumns(data.cds_Relatorio);
    if (!std::equal(dayCounts.keyBegin(), dayCounts.keyEnd(), perLot.keyBegin(), perLot.keyEnd()))
        return QStringLiteral("line %1, %2: the two runs list different lots").arg(line).arg(day.toString(Qt::ISODate));
    for (auto it = perLot.cbegin(); it != perLot.cend(); ++it) {
        for (int p = 0; p < 19; ++p) {
            const double expected = it->columns[p];
            const double actual = dayCounts[it.key()].columns[p];
            if (actual != expected)
                return QStringLiteral("line %1, %2, lot %3 (id %4), column COLUNA%5 (%6): day's counts %7, per-lot count %8")
                    .arg(line)
                    .arg(day.toString(Qt::ISODate), it->lote)
                    .arg(it.key())
                    .arg(p + 1)
                    .arg(p < headers.size() ? describe(headers[p]) : QStringLiteral("no header row"))
                    .arg(actual)
                    .arg(expected);
            *sum += expected;
        }
    }
    *lots += int(perLot.size());
    *headerRows = qMax(*headerRows, int(headers.size()));
    return QString();
}

}  // namespace

class TestR101Counts : public QObject {
    Q_OBJECT
private slots:
    void countsMatchAnIndependentComputation_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::newRow("seed 1") << quint64(1);
        QTest::newRow("seed 7") << quint64(7);
        QTest::newRow("seed 2026") << quint64(2026);
    }
    void countsMatchAnIndependentComputation()
    {
        QFETCH(quint64, seed);
        QTemporaryDir dir;
        const QString path = dir.filePath("plant.db");
        DemoOptions options;
        options.days = 2;
        options.lotsPerDay = 6;
        options.carcassesPerLot = 20;
        options.seed = seed;
        options.endDate = QDate(2026, 12, 15);
        DemoData::createFile(path, options);

        const R101Reference reference(path);
        DemoSession session(path);
        R101ReportData data(session.connection());
        int comparedLots = 0;
        double nonZero = 0;
        for (qint64 line : {qint64(1), qint64(2), qint64(5), qint64(7)}) {
            for (const QDate &day : {options.endDate.addDays(-1), options.endDate}) {
                QList<ReferenceHeader> headers;
                const QMap<qint64, QList<double>> counts = moduleCounts(data, line, day, &headers);
                const QList<ReferenceHeader> expectedHeaders = reference.headers(line, day);
                QCOMPARE(headers.size(), expectedHeaders.size());
                for (int i = 0; i < headers.size(); ++i)
                    QCOMPARE(describe(headers[i]), describe(expectedHeaders[i]));
                const QList<ReferenceLot> lots = reference.lots(line, day, expectedHeaders);
                QCOMPARE(counts.size(), lots.size());
                for (const ReferenceLot &lot : lots) {
                    QVERIFY(counts.contains(lot.id));
                    for (int p = 0; p < qMin(19, int(lot.counts.size())); ++p) {
                        QVERIFY2(counts[lot.id][p] == lot.counts[p],
                                 qPrintable(QStringLiteral("line %1, %2, lot %3, column %4 (%5): module %6, reference %7")
                                                .arg(line)
                                                .arg(day.toString(), lot.lote)
                                                .arg(p + 1)
                                                .arg(describe(headers[p]))
                                                .arg(counts[lot.id][p])
                                                .arg(lot.counts[p])));
                        nonZero += lot.counts[p];
                    }
                    ++comparedLots;
                }
            }
        }
        QVERIFY(comparedLots > 10);
        QVERIFY(nonZero > 0);
    }

    // Header rows past the last COLUNA field (the 20th to 22nd) have no column in the lot rows:
    // their counts are kept aside, for the workbook's columns and the printed report's note, and
    // must be the reference's like every other.
    void headerRowsWithoutAColumnKeepTheirCounts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("plant.db");
        DemoOptions options;
        options.days = 1;
        options.lotsPerDay = 30;
        options.carcassesPerLot = 12;
        options.extraDestinations = 5;
        options.seed = 2026;
        options.endDate = QDate(2026, 12, 15);
        DemoData::createFile(path, options);
        const R101Reference reference(path);
        DemoSession session(path);
        R101ReportData data(session.connection());
        const qint64 line = DemoData::MainLine;
        QList<ReferenceHeader> headers;
        moduleCounts(data, line, options.endDate, &headers);
        QVERIFY2(headers.size() > 19, qPrintable(QString::number(headers.size())));
        const QList<ReferenceLot> lots = reference.lots(line, options.endDate, reference.headers(line, options.endDate));
        QCOMPARE(data.cds_Relatorio.recordCount(), lots.size());
        QCOMPARE(data.countsWithoutColumn.size(), lots.size());
        QList<double> totals(headers.size(), 0.0);
        for (int row = 0; row < lots.size(); ++row) {
            for (int p = 1; p <= headers.size(); ++p) {
                QVERIFY2(data.count(row, p) == lots[row].counts[p - 1],
                         qPrintable(QString("lot %1, header row %2").arg(lots[row].lote).arg(p)));
                totals[p - 1] += lots[row].counts[p - 1];
            }
        }
        for (int p = 1; p <= headers.size(); ++p)
            QCOMPARE(data.dayTotal(p), totals[p - 1]);
        QVERIFY(totals.last() > 0);
    }

    void dayCountsEqualThePerLotCount_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("lotsPerDay");
        QTest::addColumn<int>("carcassesPerLot");
        QTest::addColumn<int>("extraDestinations");
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("minHeaderRows");
        QTest::newRow("demo days") << 5 << 8 << 30 << 0 << quint64(101) << 10;
        QTest::newRow("demo days, other seed") << 3 << 6 << 25 << 0 << quint64(7) << 10;
        // The heavy day: 120 lots, 22 header rows (the last three without a column).
        QTest::newRow("heavy day") << 1 << 120 << 50 << 5 << quint64(2026) << 22;
        QTest::newRow("lots past 99, 20 header rows") << 1 << 130 << 4 << 3 << quint64(3) << 20;
    }
    void dayCountsEqualThePerLotCount()
    {
        QFETCH(int, days);
        QFETCH(int, lotsPerDay);
        QFETCH(int, carcassesPerLot);
        QFETCH(int, extraDestinations);
        QFETCH(quint64, seed);
        QFETCH(int, minHeaderRows);
        QTemporaryDir dir;
        const QString path = dir.filePath("plant.db");
        DemoOptions options;
        options.days = days;
        options.lotsPerDay = lotsPerDay;
        options.carcassesPerLot = carcassesPerLot;
        options.extraDestinations = extraDestinations;
        options.seed = seed;
        options.endDate = QDate(2026, 3, 2);
        DemoData::createFile(path, options);

        DemoSession session(path);
        R101ReportData data(session.connection());
        int lots = 0, headerRows = 0;
        double sum = 0;
        for (qint64 line : {qint64(1), qint64(2), qint64(5), qint64(7)}) {
            for (int d = 0; d < days; ++d) {
                const QString difference =
                    dayCountsAgainstPerLot(data, line, options.endDate.addDays(-d), &lots, &headerRows, &sum);
                QVERIFY2(difference.isEmpty(), qPrintable(difference));
            }
        }
        QVERIFY(lots >= lotsPerDay);
        QVERIFY2(headerRows >= minHeaderRows, qPrintable(QStringLiteral("only %1 header rows").arg(headerRows)));
        QVERIFY(sum > 0);
    }

    // The cases generated days rarely hold: a day without carcasses, origins sharing an
    // abbreviation, sides without an origin or with an unknown one, an origin called TOTAL, a
    // company without PARAMETROS.
    void dayCountsEqualThePerLotCountOnOddDays()
    {
        PlantFixture fx;
        fx.addCompany();
        fx.addCompany({.codigo = 2});
        fx.setParametros(1, 1);
        fx.addStandardControlPoints();
        const qint64 line = fx.addLine();
        const qint64 emptyLine = fx.addLine({.descricao = "Abate Suínos"});
        const qint64 ue = fx.addDestination("UE", "União Europeia", 1);
        const qint64 ue2 = fx.addDestination("UE", "União Europeia (cota Hilton)", 7);
        const qint64 mi = fx.addDestination("MI", "Mercado Interno", 3);
        const qint64 total = fx.addDestination("TOTAL", "Destino chamado TOTAL", 4);
        const qint64 oc = fx.addPurchaseOrder(line);
        const qint64 grax = fx.addTypification({.graxaria = 1, .condenacao = 1, .motivo = "TUBERCULOSE"});
        const qint64 seq = fx.addTypification({.graxaria = 3, .condenacao = 1, .motivo = "ABSCESSO"});
        for (int n = 1; n <= 3; ++n) {
            const qint64 lot = fx.addLot({.ordemCompra = oc, .destino = n == 2 ? mi : ue, .sequencia = n, .curral = {4}});
            if (n == 3)
                continue;  // a lot without carcasses
            const qint64 a = fx.addCarcass(
                {.lote = lot, .camara = ue2, .camaraB = 999, .curral = total, .tipificacao = grax, .tipificacaoB = seq});
            fx.addAnomaly(
                {.registro = a, .ponto = "DIF", .banda = "AB", .anterior = ue, .atual = total, .motivo = "TUBERCULOSE"});
            fx.addAnomaly({.registro = a, .ponto = "PE", .banda = "A", .anterior = ue, .atual = ue2});
            const qint64 b = fx.addCarcass(
                {.lote = lot, .camara = total, .camaraB = total, .tipificacao = grax, .tipificacaoB = grax, .empresa = 2});
            fx.addAnomaly({.registro = b, .ponto = "DIF", .banda = "AB", .anterior = ue, .atual = ue2, .motivo = "TUBERCULOSE"});
            fx.addCarcass({.lote = lot, .curral = mi, .tipificacao = seq});
        }
        // The other line's lots have no carcasses at all.
        const qint64 emptyOrder = fx.addPurchaseOrder(emptyLine);
        fx.addLot({.ordemCompra = emptyOrder, .destino = ue, .sequencia = 1, .curral = {2}});
        fx.addLot({.ordemCompra = emptyOrder, .destino = total, .sequencia = 2});
        fx.close();

        SessionFixture::prepareEnvironment();
        SessionFixture session(fx);
        R101ReportData data(session.connection());
        for (qint64 l : {line, emptyLine}) {
            int lots = 0, headerRows = 0;
            double sum = 0;
            const QString difference = dayCountsAgainstPerLot(data, l, PlantFixture::defaultDay(), &lots, &headerRows, &sum);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            QCOMPARE(lots, l == line ? 3 : 2);
            if (l == line)
                QVERIFY(sum > 0);
            else
                QCOMPARE(sum, 0.0);
        }
        // On the first lot: the two "UE" header rows (priorities 1 and 7) carry the same figure,
        // sides without an origin or with an unknown one count as the lot's UE, lot 2's MI is not
        // the first lot's, and the origin called TOTAL counts every side, as TOTAL itself does.
        data.loadLots(line, PlantFixture::defaultDay());
        data.openHeaderRows(line, PlantFixture::defaultDay());
        const QList<ReferenceHeader> headers = moduleHeaders(data.Q_SiglasCabecalho);
        data.preencheQuantidades(line, PlantFixture::defaultDay());
        QList<double> ueFigures, miFigures, totalFigures;
        for (int p = 0; p < headers.size(); ++p) {
            const double figure = data.cds_Relatorio.fieldByName(QStringLiteral("COLUNA%1").arg(p + 1)).asFloat();
            if (headers[p].sigla == "UE")
                ueFigures << figure;
            else if (headers[p].sigla == "MI")
                miFigures << figure;
            else if (headers[p].sigla == "TOTAL")
                totalFigures << figure;
        }
        QCOMPARE(ueFigures, QList<double>({2.0, 2.0}));
        QCOMPARE(miFigures, QList<double>({0.0}));
        QCOMPARE(totalFigures, QList<double>({3.0, 3.0}));  // the origin TOTAL and the total itself
    }

    void handMadeCases()
    {
        PlantFixture fx;
        fx.addCompany();  // company 1, with PARAMETROS
        fx.addCompany({.codigo = 2});  // company 2, without
        fx.setParametros(1, 1);
        fx.addStandardControlPoints();
        const qint64 line = fx.addLine();
        const qint64 ue = fx.addDestination("UE", "União Europeia", 1);
        const qint64 chn = fx.addDestination("CHN", "China", 2);
        const qint64 mi = fx.addDestination("MI", "Mercado Interno", 5);
        const qint64 onlyB = fx.addDestination("HAL", "Halal", 3);
        const qint64 oc = fx.addPurchaseOrder(line);
        const qint64 lot = fx.addLot({.ordemCompra = oc, .destino = ue, .sequencia = 1, .curral = {10}});

        // A whole carcass and a half lost UE at 'PE'.
        const qint64 c1 = fx.addCarcass({.lote = lot, .camara = mi, .camaraB = mi, .curral = ue});
        fx.addAnomaly({.registro = c1, .ponto = "PE", .banda = "AB", .anterior = ue, .atual = mi});
        const qint64 c2 = fx.addCarcass({.lote = lot, .camara = chn, .camaraB = onlyB, .curral = mi});
        fx.addAnomaly({.registro = c2, .ponto = "PE", .banda = "A", .anterior = ue, .atual = chn});
        // A record that did not lose the lot's destination does not count.
        fx.addAnomaly({.registro = c2, .ponto = "VIS", .banda = "AB", .anterior = chn, .atual = mi});

        // Condemnations: first lost at DIF, with the typification's reason.
        const qint64 grax = fx.addTypification({.graxaria = 1, .condenacao = 1, .motivo = "TUBERCULOSE"});
        const qint64 ne = fx.addTypification({.graxaria = 0, .condenacao = 1, .motivo = "CISTICERCOSE"});
        const qint64 seq = fx.addTypification({.graxaria = 2, .condenacao = 1, .motivo = "ABSCESSO"});
        const qint64 c3 = fx.addCarcass({.lote = lot, .tipificacao = grax, .tipificacaoB = grax});
        fx.addAnomaly({.registro = c3, .ponto = "DIF", .banda = "AB", .anterior = ue, .atual = mi, .motivo = "TUBERCULOSE"});
        const qint64 c4 = fx.addCarcass({.lote = lot, .tipificacao = ne, .tipificacaoB = seq});
        fx.addAnomaly({.registro = c4, .ponto = "DIF", .banda = "A", .anterior = ue, .atual = mi, .motivo = "CISTICERCOSE"});
        fx.addAnomaly({.registro = c4, .ponto = "DIF", .banda = "B", .anterior = ue, .atual = mi, .motivo = "ABSCESSO"});
        // Downgraded before DIF: not a condemnation.
        const qint64 c5 = fx.addCarcass({.lote = lot, .tipificacao = grax, .tipificacaoB = grax});
        fx.addAnomaly({.registro = c5, .ponto = "VIS", .banda = "AB", .anterior = ue, .atual = chn});
        fx.addAnomaly({.registro = c5, .ponto = "DIF", .banda = "AB", .anterior = chn, .atual = mi, .motivo = "TUBERCULOSE"});
        // A carcass of a company without PARAMETROS counts on side B only.
        const qint64 c6 = fx.addCarcass({.lote = lot, .tipificacao = grax, .tipificacaoB = grax, .empresa = 2});
        fx.addAnomaly({.registro = c6, .ponto = "DIF", .banda = "AB", .anterior = ue, .atual = mi, .motivo = "TUBERCULOSE"});
        // An origin missing from DESTINO_ABATE falls back to the lot's destination.
        fx.addCarcass({.lote = lot, .camara = 999, .camaraB = ue});
        fx.close();

        SessionFixture::prepareEnvironment();  // the fixture's role password, not the demo's
        SessionFixture session(fx);
        R101ReportData data(session.connection());
        QList<ReferenceHeader> headers;
        const QMap<qint64, QList<double>> counts = moduleCounts(data, line, PlantFixture::defaultDay(), &headers);
        QStringList captions;
        for (const ReferenceHeader &h : headers)
            captions << h.cabecalho;
        // 'PH' has no column; DIF sits before "Não Apreendidas", which sits before "Condenações".
        QCOMPARE(captions,
                 QStringList({"Curral", "Pesagem", "Vísceras", "Inspeção Final", "Não Apreendidas", "Condenações",
                              "Microbiologia", "Expedição", "UE", "CHN", "MI", "TOTAL"}));
        QCOMPARE(headers[3].sigla, QString("DIF"));
        QCOMPARE(headers[4].naoApreendidas, 1);
        QCOMPARE(headers[5].condenacao, 1);
        QCOMPARE(headers.last().sigla, QString("TOTAL"));
        // HAL occurs only on side B: no column.
        QVERIFY(std::none_of(headers.begin(), headers.end(), [](const ReferenceHeader &h) { return h.sigla == "HAL"; }));

        const QList<double> &c = counts[lot];
        auto column = [&](const QString &sigla, int cond = 0, int nao = 0) {
            for (int i = 0; i < headers.size(); ++i) {
                if (headers[i].sigla == sigla && headers[i].condenacao == cond && headers[i].naoApreendidas == nao)
                    return c[i];
            }
            return -1.0;
        };
        QCOMPARE(column("PE"), 1.5);  // 'AB' counts 1, a half 0.5
        QCOMPARE(column("VIS"), 1.0);  // c5 lost UE at VIS; c2's VIS record did not lose it
        QCOMPARE(column("CUR"), 1.0);  // c2's corral origin differs from the lot's destination
        QCOMPARE(column("DIF", 1, 0), 1.5);  // c3 both sides, c6 side B only; c5 lost it earlier
        QCOMPARE(column("DIF", 0, 1), 0.5);  // c4 side A
        QCOMPARE(column("DIF"), 0.5);  // c4 side B (Sequestro)
        QCOMPARE(column("MI"), 1.0);  // c1, both sides
        QCOMPARE(column("UE"), 5.0);  // c3 to c6 have no origin, c7's is unknown: the lot's UE
        QCOMPARE(column("CHN"), 0.5);
        QCOMPARE(column("TOTAL"), 7.0);  // one per carcass
    }
};

QTEST_GUILESS_MAIN(TestR101Counts)
#include "tst_r101counts.moc"
