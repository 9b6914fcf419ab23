// Report R101 without its window: lines and lots, the emission switch, the column plan on the
// layout's items, the band events and the PDF a person would read.

#include "platform/report/ReportDocument.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportPageWalk.h"
#include "platform/report/ReportTextItems.h"
#include "platform/report/TextMetrics.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/R101Layout.h"
#include "reports/r101/R101Report.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Designed width of a slot's caption frame from slot 9 on, in millimetres.
double designedFrameMm(int slot)
{
    // Slots 9 and 17 differ from the common 11.377 mm. The column plan test adds these up to get
    // the expected width of the group titles.
    return slot == 9 ? 11.115 : slot == 17 ? 11.905 : 11.377;
}

// The layout as built, before any column plan touched it.
std::unique_ptr<Report> designedLayout()
{
    auto report = std::make_unique<Report>();
    R101Layout::build(*report, nullptr, nullptr);
    return report;
}

// Gives the width in inches, the unit of R101Layout::TotalWidth; widthMm is the metric reading. A
// missing item gives -1, which matches no real width and so fails the comparison.
double width(Report &r, const QString &name)
{
    ReportItem *item = r.findItem(name);
    return item ? item->width() : -1;
}

// An item that does not exist counts as hidden.
bool visible(Report &r, const QString &name)
{
    ReportItem *item = r.findItem(name);
    return item && item->isVisible();
}

// Text of a slot's caption label, or an empty string if the layout has no label of that name.
QString caption(Report &r, int slot)
{
    auto *l = r.findItem<ReportLabel>(QStringLiteral("lblMtv%1").arg(slot));
    return l ? l->text() : QString();
}

// Needs the pdftotext tool on the path. The layout option keeps cells of one table row on one text
// line, which the row checks rely on, and the dash sends the text to standard output.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A plant with one line and the standard control points; `origins` destinations each on one
// carcass's side A on the default day.
struct Plant {
    // `more` adds rows of its own before the file is closed, given the purchase order and the
    // lots' destination.
    using More = std::function<void(PlantFixture &, qint64 purchaseOrder, qint64 destination)>;

    explicit Plant(int origins, bool withLots = true, const More &more = {})
    {
        fx.addCompany({.codigo = 1, .sif = "1204", .cidade = "Araguaína", .uf = "TO"});
        fx.setParametros(1, 1);
        fx.addStandardControlPoints();
        line = fx.addLine({.empresa = 1, .descricao = "Abate Bovinos"});
        const qint64 ue = fx.addDestination("UE", "União Europeia", 1);
        const qint64 oc = fx.addPurchaseOrder(line);
        if (!withLots)
            return;
        // Two pens with 12 and 8 head, which the report adds up to 20 received.
        lot = fx.addLot({.ordemCompra = oc, .destino = ue, .sequencia = 7, .curral = {12, 8}});
        // Has no carcass, so its origin columns stay empty of counts, and its three-digit number
        // sits beside the two-digit one.
        fx.addLot({.ordemCompra = oc, .destino = ue, .sequencia = 123});
        for (int i = 0; i < origins; ++i) {
            // Codes run D00, D01 and so on with priorities 10, 11 and up, so the origins come out
            // in the order they are added. UE is only the lots' destination here and gets no
            // column, as no carcass lies there.
            const qint64 d = fx.addDestination(QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')), QString(), 10 + i);
            fx.addCarcass({.lote = lot, .camara = d, .camaraB = d});
        }
        if (more)
            more(fx, oc, ue);
        fx.close();
    }
    PlantFixture fx;
    qint64 line = 0, lot = 0;
};

std::unique_ptr<R101Report> reportFor(const SessionFixture &session, qint64 line, const QDate &day = PlantFixture::defaultDay())
{
    auto report = std::make_unique<R101Report>(session.connection());
    report->chosenLine = [line] { return double(line); };
    report->chosenDate = [day] { return day; };
    report->logoSource = [](double) { return QImage(); };
    return report;
}

void run(R101Report &report, double company = 1)
{
    report.runDataSteps(company);
}

// Every drawing instruction of every page, as text; the emission time is left out.
QStringList pagesOf(Report &report)
{
    report.generate();
    const auto document = report.document();
    QStringList out;
    for (int page = 0; page < document->pageCount(); ++page) {
        for (const PageElement &e : document->elements(page)) {
            // The emission time moves on between two runs and would make equal reports differ.
            if (e.itemName == "ppSystemVariable1")
                continue;
            const QRectF r = e.rectMm;
            // Two reports count as equal when page, item, position and size to four decimals,
            // text, font size and pen width agree, in the same drawing order.
            out << QString("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                       .arg(page)
                       .arg(e.itemName)
                       .arg(r.x(), 0, 'f', 4)
                       .arg(r.y(), 0, 'f', 4)
                       .arg(r.width(), 0, 'f', 4)
                       .arg(r.height(), 0, 'f', 4)
                       .arg(e.text)
                       .arg(e.font.pointSizeF())
                       .arg(e.penWidthMm);
        }
    }
    return out;
}

// The frame a caption item must stay inside.
QString cellOf(const QString &caption)
{
    // The origin title and slot 6 have frames outside the naming pattern; any other caption swaps
    // its prefix, so lblMtv12 lies in rtlbl12.
    if (caption == "ppLblProcedencia")
        return "ppTitProc";
    if (caption == "lblMtv6")
        return "ppShape10";
    // Works on a copy, because QString::replace changes the string it is called on.
    return QString(caption).replace("lblMtv", "rtlbl");
}

}  // namespace

class TestR101Report : public QObject {
    Q_OBJECT
private slots:
    void columnPlan_data()
    {
        QTest::addColumn<int>("origins");
        QTest::addColumn<int>("totalSlot");  // 0: TOTAL is not shown
        QTest::addColumn<int>("lastVisible");
        QTest::newRow("three origins") << 3 << 12 << 12;
        QTest::newRow("no carcass: only TOTAL") << 0 << 9 << 9;
        QTest::newRow("ten origins: TOTAL is the 19th row") << 10 << 0 << 18;
    }
    void columnPlan()
    {
        QFETCH(int, origins);
        QFETCH(int, totalSlot);
        QFETCH(int, lastVisible);
        Plant plant(origins);
        SessionFixture session(plant.fx);
        auto report = reportFor(session, plant.line);
        Report &r = report->ppRelatorio;
        // A widening left by an earlier run is undone for slots 10 to 18.
        r.findItem("rtTxt15")->setWidth(1.0);
        report->vTotal.fill(5);
        run(*report);

        QCOMPARE(caption(r, 1), QString("Curral"));
        QCOMPARE(caption(r, 4), QString("Inspeção Final"));
        QCOMPARE(caption(r, 5), QString("Não Apreendidas"));
        QCOMPARE(caption(r, 6), QString("Condenações"));
        QCOMPARE(caption(r, 8), QString("Expedição"));
        for (int n = 1; n <= 18; ++n) {
            for (const QString &name : R101Layout::slotItemNames(n)) {
                if (r.findItem(name))
                    QVERIFY2(visible(r, name) == (n <= lastVisible), qPrintable(name));
            }
        }
        QCOMPARE(r.findItem("rtTxt15")->widthMm(), 11.377);
        QVERIFY(std::all_of(report->vTotal.begin(), report->vTotal.end(), [](double v) { return v == 0; }));

        double frames = 0;
        for (int n = 9; n <= qMin(18, 8 + origins + 1); ++n)
            frames += n == totalSlot ? R101Layout::TotalWidth : designedFrameMm(n) / 25.4;
        if (totalSlot) {
            QCOMPARE(caption(r, totalSlot), QString("TOTAL"));
            for (const char *prefix : {"rtTxt", "ppTot", "rtlbl"})
                QCOMPARE(width(r, prefix + QString::number(totalSlot)), R101Layout::TotalWidth);
        } else {
            QCOMPARE(r.findItem("rtlbl18")->widthMm(), 11.377);
        }
        // Every other slot keeps its designed geometry, slot 17's wider frames included.
        const std::unique_ptr<Report> designed = designedLayout();
        for (int n = 1; n <= 18; ++n) {
            for (const QString &name : R101Layout::slotItemNames(n)) {
                if (!r.findItem(name) || name.startsWith("lblMtv") || (n == totalSlot && !name.startsWith("txt")))
                    continue;
                QVERIFY2(r.findItem(name)->geometryMm() == designed->findItem(name)->geometryMm(), qPrintable(name));
            }
        }
        QCOMPARE(r.findItem("rtTxt17")->widthMm(), 11.905);
        // The origin title and its grey row are 98.5 % of the frames' widths, reaching the last
        // origin column's edge where that falls short of it.
        const double lastColumnEnd = r.findItem("rtlbl" + QString::number(lastVisible))->geometryMm().right();
        const double w = std::max(frames * 0.985, (lastColumnEnd - 173.038) / 25.4);
        for (const char *name : {"ppTitProc", "ppTipoCondenacoes"}) {
            QVERIFY2(qAbs(width(r, name) - w) < 1e-9, name);
            QVERIFY2(r.findItem(name)->geometryMm().right() >= lastColumnEnd - 1e-9, name);
        }
        ReportItem *title = r.findItem("ppTitProc");
        ReportItem *label = r.findItem("ppLblProcedencia");
        QVERIFY(qAbs((label->left() + label->width() / 2) - (title->left() + title->width() / 2)) < 1e-9);
        QCOMPARE(title->leftMm(), 173.038);
        if (origins == 10) {
            // The 19th row (TOTAL) is counted in COLUNA19, which nothing shows.
            report->data.cds_Relatorio.first();
            QCOMPARE(report->data.cds_Relatorio.fieldByName("COLUNA19").asFloat(), 10.0);
        }
    }

    // Seven reason rows and no carcass: TOTAL lands in slot 8, whose frame starts left of the
    // origin title. The title keeps the documented 98.5 % of TOTAL's width instead of ending
    // where that frame ends, and its caption prints whole and legible in it.
    void originTitleIsNeverNarrowerThanDocumented()
    {
        Plant plant(0, true,
                    [](PlantFixture &fx, qint64, qint64) { fx.exec("DELETE FROM PONTO_CONTROLE WHERE PONTO_CONTROLE = 'EXP'"); });
        SessionFixture session(plant.fx);
        auto report = reportFor(session, plant.line);
        run(*report);
        Report &r = report->ppRelatorio;
        QCOMPARE(caption(r, 8), QString("TOTAL"));
        const double documented = R101Layout::TotalWidth * 0.985;
        for (const char *name : {"ppTitProc", "ppTipoCondenacoes"})
            QVERIFY2(qAbs(width(r, name) - documented) < 1e-9, name);
        QCOMPARE(r.findItem("ppTitProc")->leftMm(), 173.038);

        r.generate();
        QString printed;
        for (const PageElement &e : r.document()->elements(0)) {
            if (e.itemName == "ppLblProcedencia") {
                printed += e.text;
                QVERIFY2(e.font.pointSizeF() >= 5.0, qPrintable(e.text));
            }
        }
        QCOMPARE(printed.remove(' '), QString("TotalporHabilitação"));
    }

    // A control point without an order comes after the ordered ones, as the plant's Oracle sorts
    // it; a destination without a priority counts as priority 0, so it is the first origin.
    void nullOrderAndPriorityTakeOraclesPlace()
    {
        PlantFixture fx;
        fx.addCompany();
        fx.addStandardControlPoints();
        fx.addControlPoint("SEM", "Sem Ordem", std::nullopt);
        const qint64 line = fx.addLine();
        const qint64 ue = fx.addDestination("UE", "União Europeia", 1);
        const qint64 np = fx.addDestination("NP", "Sem Prioridade", std::nullopt);
        const qint64 lot = fx.addLot({.ordemCompra = fx.addPurchaseOrder(line), .destino = ue});
        fx.addCarcass({.lote = lot, .camara = ue});
        fx.addCarcass({.lote = lot, .camara = np});
        fx.close();
        SessionFixture session(fx);
        auto report = reportFor(session, line);
        run(*report);
        Report &r = report->ppRelatorio;
        QStringList captions;
        for (int n = 1; n <= 12; ++n)
            captions << caption(r, n);
        QCOMPARE(captions,
                 QStringList({"Curral", "Pesagem", "Vísceras", "Inspeção Final", "Não Apreendidas", "Condenações",
                              "Microbiologia", "Expedição", "Sem Ordem", "NP", "UE", "TOTAL"}));
    }

    // With only three rows to place, the plan fills slots 1 to 3 and touches no caption after
    // them.
    void fewerThanNineRowsKeepTheLayoutCaptions()
    {
        PlantFixture fx;
        fx.addCompany();
        const qint64 line = fx.addLine();
        fx.addPurchaseOrder(line);
        fx.close();
        SessionFixture session(fx);
        auto report = reportFor(session, line);
        run(*report);
        Report &r = report->ppRelatorio;
        // No control points: "Não Apreendidas", "Condenações", "TOTAL" fill slots 1 to 3.
        QCOMPARE(caption(r, 1), QString("Não Apreendidas"));
        QCOMPARE(caption(r, 2), QString("Condenações"));
        QCOMPARE(caption(r, 3), QString("TOTAL"));
        // The caption the layout was built with, still in place because no row reached slot 7.
        QCOMPARE(caption(r, 7), QString("lblMtv1"));
        // Slots up to 9 stay visible even when only three are filled; hiding starts at slot 10.
        QVERIFY(visible(r, "lblMtv9"));
        QVERIFY(!visible(r, "lblMtv10"));
    }

    void linesAndLots()
    {
        // Lines of companies 1 and 2 are expected in the list, while the line of company 3, which
        // is not passed here, has to stay out.
        PlantFixture fx({1, 2});
        fx.addCompany({.codigo = 1, .sif = "1204", .cidade = "Araguaína", .uf = "TO"});
        fx.addCompany({.codigo = 2});
        fx.addCompany({.codigo = 3});
        const qint64 b = fx.addLine({.empresa = 1, .descricao = "B linha"});
        fx.addLine({.empresa = 1, .descricao = "A linha"});
        // Its name would sort before the others, yet it is expected last: the company decides the
        // order before the description does.
        fx.addLine({.empresa = 2, .descricao = "0 outra empresa", .sif = "99", .localProducao = "Unidade Sul"});
        // This line and the next two each break one condition: not active, another process type,
        // and a company without permission.
        fx.addLine({.empresa = 1, .descricao = "inativa", .ativa = 0});
        fx.addLine({.empresa = 1, .descricao = "desossa", .tipoProcesso = "D"});
        fx.addLine({.empresa = 3, .descricao = "sem permissão"});
        const qint64 ue = fx.addDestination("UE");
        const qint64 oc = fx.addPurchaseOrder(b);
        // Added out of order to show that the report sorts by number. Lot 2 has no pens, so its
        // received total stays blank, while the others add 5 and 6 to 11.
        for (int seq : {10, 123, 2, 7})
            fx.addLot({.ordemCompra = oc, .destino = ue, .sequencia = seq, .curral = seq == 2 ? QList<int>{} : QList<int>{5, 6}});
        fx.close();

        SessionFixture session(fx, "1");
        auto report = reportFor(session, b);
        report->data.openLines();
        QStringList names;
        for (DataSet &l = report->data.cds_LinhaProducao; !l.eof(); l.next())
            names << l.fieldByName("DESCRICAO").asString();
        QCOMPARE(names, QStringList({"A linha", "B linha", "0 outra empresa"}));

        report->loadLots();
        DataSet &lots = report->data.cds_Relatorio;
        QStringList lotes;
        for (lots.first(); !lots.eof(); lots.next())
            lotes << lots.fieldByName("LOTE").asString() + ":" + lots.fieldByName("TOTAL_RECEBIDO").asString();
        // Lot numbers past 99 keep every digit and come after the two-digit ones.
        QCOMPARE(lotes, QStringList({"02:", "07:11", "10:11", "123:11"}));
        lots.first();
        // Put together from the company's inspection number, city and state as they were set
        // above.
        QCOMPARE(lots.fieldByName("SIF").asString(), QString("Serviço de Inspeção Federal - 1204 - Araguaína-TO"));
        QCOMPARE(lots.fieldByName("USUARIO").asString(), QString("TESTE"));
        QCOMPARE(lots.fieldByName("P_DATA_ABATE").asDateTime().date(), PlantFixture::defaultDay());
        // Checked on a column that no run has filled yet, so the type comes from the dataset's
        // definition and not from a stored value.
        QCOMPARE(lots.fieldByName("COLUNA3").dataType(), DataType::Double);
    }

    void emissionSwitch_data()
    {
        // The negative codes keep two cases apart: a row whose switch is null, and no row at all.
        // Both have to hide the date.
        QTest::addColumn<int>("value");  // -1: null, -2: no row
        QTest::addColumn<bool>("shown");
        QTest::newRow("1 shows") << 1 << true;
        QTest::newRow("0 hides") << 0 << false;
        QTest::newRow("2 hides") << 2 << false;
        QTest::newRow("null hides") << -1 << false;
        QTest::newRow("no row hides") << -2 << false;
    }
    void emissionSwitch()
    {
        QFETCH(int, value);
        QFETCH(bool, shown);
        PlantFixture fx;
        fx.addCompany();
        if (value >= 0)
            fx.setParametros(1, value);
        else if (value == -1)
            fx.setParametros(1, std::nullopt);
        fx.close();
        SessionFixture session(fx);
        auto report = reportFor(session, 1);
        report->readEmissionSwitch(1);
        QCOMPARE(report->ImprimiDataEmissao, shown);
        // Calls the band event directly, so the visibility can be checked without lots or a
        // generated page.
        report->ppHeaderBand1BeforePrint();
        QCOMPARE(visible(report->ppRelatorio, "ppLabel3"), shown);
        QCOMPARE(visible(report->ppRelatorio, "ppSystemVariable1"), shown);
    }

    void logoIsFetchedOncePerReport()
    {
        Plant plant(1);
        SessionFixture session(plant.fx);
        auto report = reportFor(session, plant.line);
        int fetches = 0;
        report->logoSource = [&fetches](double) -> QImage {
            ++fetches;
            throw std::runtime_error("no logo");
        };
        // Silent towards the user, but the reason is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^relatório sem o logotipo da empresa \\d+: no logo$"));
        run(*report);
        report->ppRelatorio.generate();
        report->ppRelatorio.generate();
        QCOMPARE(fetches, 1);
        QCOMPARE(report->ppRelatorio.findItem("ppImage1")->tag(), 1);
    }

    // The letterhead is that of the company owning the line: a run for another company's line
    // fetches that company's logo (once) and never prints the one fetched before.
    void theLetterheadIsThatOfTheLinesCompany()
    {
        Plant plant(1);
        SessionFixture session(plant.fx);
        auto report = reportFor(session, plant.line);
        QList<double> fetched;
        report->logoSource = [&fetched](double company) -> QImage {
            fetched << company;
            if (company == 4)
                throw std::runtime_error("unreadable");
            QImage logo(4, 2, QImage::Format_RGB32);
            logo.fill(QColor::fromRgb(int(company) * 40, 0, 0));
            return logo;
        };
        auto *image = report->ppRelatorio.findItem<ReportImage>("ppImage1");
        auto runFor = [&](double company) {
            run(*report, company);
            report->ppRelatorio.generate();
        };
        runFor(1);
        runFor(1);
        QCOMPARE(fetched, QList<double>{1});
        runFor(3);
        QCOMPARE(fetched, (QList<double>{1, 3}));
        QCOMPARE(image->picture().pixelColor(0, 0), QColor::fromRgb(120, 0, 0));
        runFor(4);
        QCOMPARE(fetched, (QList<double>{1, 3, 4}));
        QVERIFY(image->picture().isNull());
        runFor(4);
        QCOMPARE(fetched.size(), 3);
    }

    void eachRunStartsFromTheDesignedLayout()
    {
        // Day A has no carcass, so TOTAL falls in slot 9; day B has three origins.
        const QDate dayA = PlantFixture::defaultDay().addDays(-1);
        // The extra lot is on the day before and has no carcass, so a run for that day has no
        // origins.
        Plant plant(3, true, [&](PlantFixture &fx, qint64 oc, qint64 ue) {
            fx.addLot({.ordemCompra = oc, .data = dayA, .destino = ue, .sequencia = 5});
        });
        SessionFixture session(plant.fx);
        QDate day = dayA;
        auto reused = reportFor(session, plant.line);
        // Captured by reference, so the same report can be run again for another day.
        reused->chosenDate = [&day] { return day; };
        run(*reused);
        QCOMPARE(caption(reused->ppRelatorio, 9), QString("TOTAL"));
        // Day A is drawn as well as planned, so anything drawing leaves in the items is also
        // present when the second run starts.
        QVERIFY(!pagesOf(reused->ppRelatorio).isEmpty());

        day = PlantFixture::defaultDay();
        run(*reused);
        auto fresh = reportFor(session, plant.line);
        run(*fresh);
        QCOMPARE(caption(fresh->ppRelatorio, 12), QString("TOTAL"));
        // If the widened slot 9, the hidden columns or the narrow title of day A survived, the
        // reused report would differ here from one that never saw that day.
        QCOMPARE(pagesOf(reused->ppRelatorio), pagesOf(fresh->ppRelatorio));
    }

    void captionsPrintWholeInsideTheirCells()
    {
        // Long control-point names, and only TOTAL among the origins, which narrows the
        // origin group's title to one column.
        Plant plant(0, true, [](PlantFixture &fx, qint64, qint64) {
            fx.exec("UPDATE PONTO_CONTROLE SET DESCRICAO = 'Contusão Traseiro Esquerdo' WHERE PONTO_CONTROLE = 'PE'");
            fx.exec("UPDATE PONTO_CONTROLE SET DESCRICAO = 'Inspeção Visceral' WHERE PONTO_CONTROLE = 'EXP'");
        });
        SessionFixture session(plant.fx);
        auto report = reportFor(session, plant.line);
        run(*report);
        Report &r = report->ppRelatorio;
        QCOMPARE(caption(r, 2), QString("Contusão Traseiro Es"));
        QCOMPARE(caption(r, 8), QString("Inspeção Visceral"));
        r.generate();
        const QList<PageElement> page = r.document()->elements(0);
        QMap<QString, QRectF> frames;
        for (const PageElement &e : page) {
            if (e.kind == PageElement::Rectangle)
                frames[e.itemName] = e.rectMm;
        }
        QMap<QString, QList<PageElement>> captions;
        for (const PageElement &e : page) {
            if (e.kind == PageElement::Text && (e.itemName.startsWith("lblMtv") || e.itemName == "ppLblProcedencia"))
                captions[e.itemName] << e;
        }
        QCOMPARE(captions.size(), 10);  // slots 1 to 9 and the origin title
        for (auto it = captions.cbegin(); it != captions.cend(); ++it) {
            QVERIFY2(frames.contains(cellOf(it.key())), qPrintable(it.key()));
            const QRectF frame = frames[cellOf(it.key())];
            for (const PageElement &line : it.value()) {
                const double width = textWidthMm(line.font, line.text);
                const double left = line.rectMm.center().x() - width / 2;
                QVERIFY2(left >= frame.left() && left + width <= frame.right(), qPrintable(it.key() + ": " + line.text));
                QVERIFY2(line.rectMm.top() >= frame.top() && line.rectMm.top() + lineHeightMm(line.font) <= frame.bottom(),
                         qPrintable(it.key() + ": " + line.text));
                QVERIFY(line.font.pointSizeF() >= 5.0);
            }
        }
        auto whole = [&](const QString &item) {
            QString text;
            for (const PageElement &line : captions.value(item))
                text += line.text;
            return text.remove(' ');
        };
        QCOMPARE(whole("lblMtv2"), QString("ContusãoTraseiroEs"));
        QCOMPARE(whole("lblMtv8"), QString("InspeçãoVisceral"));
        QCOMPARE(whole("ppLblProcedencia"), QString("TotalporHabilitação"));
        // The captions of the first caption row print at one size, the one the tightest needs
        // after the reason columns lent it what width they could spare; the others on one line.
        const double rowSize = captions.value("lblMtv2").first().font.pointSizeF();
        QVERIFY2(rowSize < 7.0, qPrintable(QString::number(rowSize)));
        for (const char *name : {"lblMtv1", "lblMtv2", "lblMtv3", "lblMtv4", "lblMtv7", "lblMtv8", "lblMtv9"}) {
            for (const PageElement &line : captions.value(name))
                QVERIFY2(line.font.pointSizeF() == rowSize, name);
        }
        QCOMPARE(captions.value("lblMtv1").size(), 1);
        QCOMPARE(captions.value("lblMtv9").first().text, QString("TOTAL"));
        for (const PageElement &e : page) {
            if (e.itemName == "ppLabel10" || e.itemName == "ppLabel11" || e.itemName == "ppLabel13")
                QCOMPARE(e.font.pointSizeF(), rowSize);
            // The second caption row fits at its own size.
            if (e.itemName == "ppLabel8")
                QCOMPARE(e.font.pointSizeF(), 7.0);
        }

        // A reader of the PDF finds every word of them.
        QTemporaryDir dir;
        r.exportPdf(dir.filePath("captions.pdf"));
        const QString text = pdfText(dir.filePath("captions.pdf"));
        for (const char *word : {"Contusão", "Traseiro", "Inspeção", "Visceral", "Habilitação", "Desclassificações"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), qPrintable(text));
    }

    // Header rows past the main table's 18 columns are named under its totals with their day
    // totals and the page their continuation starts on; the legend closes the last table, right
    // under its totals. A day whose rows all have their column prints as it always did.
    void unprintedRowsAreNamedUnderTheTotals_data()
    {
        QTest::addColumn<int>("origins");
        QTest::addColumn<QString>("note");
        QTest::newRow("every row printed") << 9 << QString();
        // A row's name and its total are joined by a no-break space, so a wrap never parts them.
        QTest::newRow("TOTAL the 19th row") << 10 << "Não exibidas por falta de espaço: TOTAL\u00A010,0";
        QTest::newRow("two origins and TOTAL")
            << 12 << "Não exibidas por falta de espaço: D10\u00A01,0 · D11\u00A01,0 · TOTAL\u00A012,0";
    }
    void unprintedRowsAreNamedUnderTheTotals()
    {
        QFETCH(int, origins);
        QFETCH(QString, note);
        Plant plant(origins);
        SessionFixture session(plant.fx);
        auto report = reportFor(session, plant.line);
        run(*report);
        report->ppRelatorio.generate();
        const auto document = report->ppRelatorio.document();
        QCOMPARE(document->pageCount(), note.isEmpty() ? 1 : 2);
        struct Summary {
            QStringList note, continues;
            double noteBottom = 0, noteTop = 0, noteRight = 0, continuesLeft = 0, totalsBottom = 0, legendTop = 1e9;
        };
        auto summaryOf = [&](int page) {
            Summary out;
            for (const PageElement &e : document->elements(page)) {
                if (e.itemName == "ppLblNaoExibidas") {
                    out.note << e.text;
                    out.noteTop = e.rectMm.top();
                    out.noteBottom = std::max(out.noteBottom, e.rectMm.top() + lineHeightMm(e.font));
                    out.noteRight = e.rectMm.left() + textWidthMm(e.font, e.text);
                } else if (e.itemName == "ppVarContinuacao") {
                    out.continues << e.text;
                    out.continuesLeft = e.rectMm.left();
                } else if (e.itemName == "ppShape2") {
                    out.totalsBottom = e.rectMm.bottom();
                } else if (e.itemName == "ppLabelLegenda") {
                    out.legendTop = e.rectMm.top();
                }
            }
            return out;
        };
        const std::unique_ptr<Report> designed = designedLayout();
        const double designedGap = designed->findItem("ppSubReport2")->topMm() + designed->findItem("ppLabelLegenda")->topMm()
            - designed->findItem("ppShape2")->geometryMm().bottom();

        const Summary main = summaryOf(0);
        QCOMPARE(main.note.join(' '), note);
        QVERIFY(main.totalsBottom > 0);
        if (!note.isEmpty()) {
            // Under the totals, the page of the continuation right after the note on its line.
            QVERIFY(main.noteTop > main.totalsBottom);
            QCOMPARE(main.continues, QStringList{"— continuam na página 2."});
            QVERIFY(main.continuesLeft > main.noteRight);
            QCOMPARE(main.legendTop, 1e9);
        }
        // The legend right under the last table's totals, as designed.
        const Summary last = summaryOf(document->pageCount() - 1);
        QVERIFY(last.note.isEmpty() && last.continues.isEmpty());
        QVERIFY(qAbs(last.legendTop - last.totalsBottom - designedGap) < 1e-3);
        // The next run of a day that fits puts everything back.
        if (!note.isEmpty()) {
            report->ppRelatorio.findItem<ReportLabel>("ppLblNaoExibidas")->setText("x");
            report->data.Q_SiglasCabecalho.close();
            report->ppSummaryBand1BeforePrint();
            QVERIFY(!report->ppRelatorio.findItem("ppLblNaoExibidas")->isVisible());
            QCOMPARE(report->ppRelatorio.findItem("ppSubReport2")->topMm(), designed->findItem("ppSubReport2")->topMm());
        }
    }

    // A day of more header rows than the report keeps (fifteen origins: 24 rows, 22 kept): the
    // continuation prints what the data set holds, and the note under the last table names
    // what the paper does not have, with its day totals, where the workbook has it.
    void aDayOfMoreThan22HeaderRowsSaysWhatItLoses()
    {
        Plant plant(15);
        SessionFixture session(plant.fx);
        auto report = reportFor(session, plant.line);
        run(*report);
        QCOMPARE(report->data.Q_SiglasCabecalho.recordCount(), 22);
        QCOMPARE(report->tableCount(), 2);
        report->ppRelatorio.generate();
        const auto document = report->ppRelatorio.document();
        QStringList notes, continues;
        for (int page = 0; page < document->pageCount(); ++page) {
            QString note;
            for (const PageElement &e : document->elements(page)) {
                if (e.itemName == "ppLblNaoExibidas")
                    note += (note.isEmpty() ? "" : " ") + e.text;
                if (e.itemName == "ppVarContinuacao")
                    continues << e.text;
            }
            notes << note;
        }
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes[0],
                 QString("Não exibidas por falta de espaço: D10\u00A01,0 · D11\u00A01,0 · D12\u00A01,0 · D13\u00A01,0"));
        QCOMPARE(continues, QStringList{"— continuam na página 2."});
        QCOMPARE(notes[1],
                 QString("Sem coluna neste relatório, que imprime até 22 colunas por dia: D14\u00A01,0 · TOTAL\u00A015,0 — "
                         "constam da planilha."));
    }

    // The widest figures a day gives: a lot of 99.999 head with 99.999,0 in every column, and the
    // totals of a 12,000-lot day (18.370 head, 17.994,0 in a column). Every output draws through
    // the one page walk; there, each figure must print whole, legible and inside its frame.
    void figuresPrintWholeInsideTheirFrames_data()
    {
        QTest::addColumn<double>("received");
        QTest::addColumn<double>("count");
        QTest::newRow("a lot of 99.999 head") << 99999.0 << 99999.0;
        QTest::newRow("the 12,000-lot day's totals") << 18370.0 << 17994.0;
    }
    void figuresPrintWholeInsideTheirFrames()
    {
        QFETCH(double, received);
        QFETCH(double, count);
        Plant plant(9);
        SessionFixture session(plant.fx);
        auto report = reportFor(session, plant.line);
        run(*report);
        DataSet &lots = report->data.cds_Relatorio;
        lots.first();
        lots.edit();
        lots.fieldByName("TOTAL_RECEBIDO").setAsFloat(received);
        for (int p = 1; p <= 18; ++p)
            lots.fieldByName(QStringLiteral("COLUNA%1").arg(p)).setAsFloat(count);
        lots.post();
        report->ppRelatorio.generate();
        const auto document = report->ppRelatorio.document();

        struct Recorder : ReportPageCanvas {
            QList<QRectF> frames;
            QList<PlacedText> figures;
            void text(const PlacedText &t) override { figures << t; }
            void rectangle(const QRectF &r, QRgb, QRgb, double penWidth) override
            {
                if (penWidth > 0)
                    frames << r;
            }
            void line(const QPointF &, const QPointF &, QRgb, double) override {}
            void image(const QRectF &, quint32, const QImage &) override {}
        } recorder;
        ReportPageWalk walk(*document);
        walk.walk(document->pageCount() - 1, recorder);
        const QStringList texts = document->texts(document->pageCount() - 1);
        QCOMPARE(texts.size(), recorder.figures.size());
        const QString wideCount = count == 99999.0 ? "99.999,0" : "17.994,0";
        int checked = 0;
        for (int i = 0; i < texts.size(); ++i) {
            if (!ReportPageWalk::isFigure(texts[i]) || texts[i].size() < 6)
                continue;
            const PlacedText &t = recorder.figures[i];
            QVERIFY2(!t.clipped && t.scale >= 5.0 / 7.0, qPrintable(texts[i]));
            // Its frame, the narrowest one around its box; the footer's figures have none.
            QRectF frame;
            for (const QRectF &f : recorder.frames) {
                if (f.contains(t.box.center()) && (frame.isNull() || f.width() < frame.width()))
                    frame = f;
            }
            if (frame.isNull())
                continue;
            QVERIFY2(t.origin.x() >= frame.left() && t.origin.x() + t.width() <= frame.right(),
                     qPrintable(QString("%1 reaches past its frame").arg(texts[i])));
            checked += texts[i] == wideCount;
        }
        QVERIFY(texts.contains(FormatSettings::global().formatFloat("#,0", received)));
        QVERIFY2(checked >= 17, qPrintable(QString::number(checked)));  // every count column of the lot and its total

        // Shrunk where the page has no width left to give, but one size per column of lot rows
        // and one for the whole totals row, which the page walk then prints as it is.
        QMap<QString, QSet<double>> sizes;
        const QList<PageElement> elements = document->elements(document->pageCount() - 1);
        int text = 0;
        for (const PageElement &e : elements) {
            if (e.kind != PageElement::Text)
                continue;
            const PlacedText &t = recorder.figures[text++];
            const bool total = e.itemName.startsWith("txtTot") || e.itemName == "ppDBCalc1" || e.itemName == "ppLabel7";
            if (total || e.itemName.startsWith("txtSigla") || e.itemName.startsWith("ppDBText")) {
                sizes[total ? QString("totals") : e.itemName] << e.font.pointSizeF();
                QVERIFY2(t.scale == 1, qPrintable(e.itemName + " " + e.text));
            }
        }
        QVERIFY(sizes.value("totals").size() == 1 && *sizes.value("totals").begin() < 7.0);
        for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.key()));
        QVERIFY(*sizes.value("txtSigla12").begin() < 7.0);
    }

    void pdfReadsAsThePlantExpects()
    {
        Plant plant(2);
        SessionFixture session(plant.fx);
        auto report = reportFor(session, plant.line);
        run(*report);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("r101.pdf");
        report->ppRelatorio.exportPdf(pdf);
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Linha Produção: 1 - Abate Bovinos"), qPrintable(text));
        QVERIFY(text.contains("Data do Abate: 15/12/2026"));
        QVERIFY(text.contains("Serviço de Inspeção Federal - 1204 - Araguaína-TO"));
        QVERIFY(text.contains("Emissão:"));
        QVERIFY(text.contains("Usuário: TESTE"));
        QVERIFY(text.contains("Legenda"));
        QVERIFY(text.contains("União Europeia") || text.contains("D00"));
        // Lot 07: 20 received, one carcass per origin: 1,0 in its columns, 2,0 in TOTAL.
        const QStringList lines = text.split('\n');
        const auto lot07 =
            std::find_if(lines.begin(), lines.end(), [](const QString &l) { return l.trimmed().startsWith("07 "); });
        QVERIFY(lot07 != lines.end());
        QCOMPARE(lot07->simplified(), QString("07 20 UE 0,0 0,0 0,0 0,0 0,0 0,0 0,0 0,0 1,0 1,0 2,0"));
        QVERIFY(text.contains(QRegularExpression("TOTAL\\s+20\\s+0,0")));

        // Without the switch the footer has no emission date.
        report->ImprimiDataEmissao = false;
        report->ppRelatorio.exportPdf(pdf);
        QVERIFY(!pdfText(pdf).contains("Emissão:"));
    }

    // A day without lots prints one page that says so: the title block and the footer as every
    // page has them, the sentence in place of the table; the next day with lots prints its table.
    void aDayWithoutLotsSaysSo()
    {
        Plant plant(2);
        SessionFixture session(plant.fx);
        QDate day = PlantFixture::defaultDay().addDays(1);
        auto report = reportFor(session, plant.line);
        report->chosenDate = [&day] { return day; };
        run(*report);
        QCOMPARE(report->data.cds_Relatorio.recordCount(), 0);
        report->ppRelatorio.generate();
        const auto document = report->ppRelatorio.document();
        QCOMPARE(document->pageCount(), 1);
        QMap<QString, QString> texts;
        for (const PageElement &e : document->elements(0)) {
            if (e.kind == PageElement::Text)
                texts[e.itemName] += e.text;
        }
        QCOMPARE(texts.value("ppLabel1"), QString("Resumo Desclassificações Rastreabilidade"));
        QCOMPARE(texts.value("ppDBText6"), QString("1 - Abate Bovinos"));
        QCOMPARE(texts.value("ppDBText10"), QString("16/12/2026"));
        QCOMPARE(texts.value("ppDBText21"), QString("Serviço de Inspeção Federal - 1204 - Araguaína-TO"));
        QCOMPARE(texts.value("ppLabel25"), QString("R101"));
        QCOMPARE(texts.value("ppLblNenhumLote"), QString("Nenhum lote abatido nesta linha nesta data."));
        QCOMPARE(texts.value("ppDBText7"), QString("TESTE"));
        QCOMPARE(texts.value("ppSystemVariable3"), QString("1"));
        for (const char *table : {"ppLabel10", "lblMtv1", "ppLblDesclassificacoes", "ppLabel7", "txtTot1", "ppLabelLegenda"})
            QVERIFY2(!texts.contains(table), table);

        QTemporaryDir dir;
        report->ppRelatorio.exportPdf(dir.filePath("sem-lotes.pdf"));
        const QString text = pdfText(dir.filePath("sem-lotes.pdf"));
        for (const char *words : {"Resumo Desclassificações Rastreabilidade", "Linha Produção: 1 - Abate Bovinos",
                                  "Data do Abate: 16/12/2026", "Nenhum lote abatido nesta linha nesta data.", "Usuário: TESTE"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), qPrintable(text));

        day = PlantFixture::defaultDay();
        run(*report);
        const QStringList reused = pagesOf(report->ppRelatorio);
        auto fresh = reportFor(session, plant.line);
        fresh->chosenDate = [&day] { return day; };
        run(*fresh);
        QCOMPARE(reused, pagesOf(fresh->ppRelatorio));
        QCOMPARE(reused.filter(" lblMtv1 ").size(), 1);
        QVERIFY(reused.filter("ppLblNenhumLote").isEmpty());
    }
};

// Runs the slots in declared order; a test with a matching _data slot runs once for each of its
// rows.
QTEST_MAIN(TestR101Report)
#include "tst_r101report.moc"
