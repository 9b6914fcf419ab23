// The period window as an operator meets it: opened by "&Período" on the R101 form with the
// form's line and the 30 days ending at its date, driven from the keyboard, series shown and
// hidden from the legend and from "Séries" (and staying hidden), figures of other choices
// greyed as out of date, the grouping by day, week or month, the "Dia" column that stays in view,
// the control chart with its alerts, and its outputs (print, PDF, workbook), always of the line
// and period chosen, never of a date the operator did not type.

#include "forms/DataLookupComboBox.h"
#include "forms/DateEdit.h"
#include "platform/ui/AppServices.h"
#include "reports/r101/period/FrozenColumnTableView.h"
#include "reports/r101/period/R101AlertsTableModel.h"
#include "reports/r101/period/R101PeriodChart.h"
#include "reports/r101/period/R101PeriodFigures.h"
#include "reports/r101/period/R101PeriodTableModel.h"
#include "reports/r101/period/R101PeriodWindow.h"
#include "reports/r101/U_RResumoDesclassificacoesRastreabilidade.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QTabWidget>
#include <QValueAxis>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

const QDate kLastDay(2026, 12, 15);

// Alt and a button's underlined letter, as an operator types them; the button's click follows
// after its short animation, so this waits until `done` holds (at most five seconds: a
// sanitized build on a busy machine takes its time).
bool alt(QWidget *window, Qt::Key key, const std::function<bool()> &done)
{
    // An operator presses the keys in the active window. The offscreen platform does not give a
    // window its activation back when a menu over it closes (a window manager would), and a
    // shortcut acts only in the active window: the window is activated again first.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        if (!QTest::qWaitFor([window] { return window->isActiveWindow(); }, 5000))
            return false;
    }
    QWidget *target =
        QApplication::focusWidget() && QApplication::focusWidget()->window() == window ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key, Qt::AltModifier);
    return QTest::qWaitFor(done, 5000);
}

// The text of a PDF, as a reader would search it.
QString pdfText(const QString &path)
{
    QProcess text;
    text.start("pdftotext", {"-layout", path, "-"});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Types `text` into a date box over what it shows, as an operator does, without leaving it.
void typeInto(TDateEdit *box, const QString &text)
{
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
}

// Chooses a line in the list as an operator does, by its item.
void chooseLine(DataLookupComboBox *box, qint64 id)
{
    const QVariant before = box->keyValue();
    box->setKeyValue(double(id));
    const int index = box->currentIndex();
    box->setKeyValue(before);
    box->setCurrentIndex(index);
    emit box->activated(index);
}

}  // namespace

class TestR101PeriodWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PlantFixture> plant;
    std::unique_ptr<SessionFixture> session;
    qint64 line = 0;
    qint64 otherLine = 0;
    qint64 alikeLine = 0;
    qint64 spikingLine = 0;
    QStringList errors;
    QStringList warnings;

    // A period window as "&Período" opens it, shown and active; `check` runs while it is open.
    void withWindow(const std::function<void(TF_R101Periodo &)> &check)
    {
        std::unique_ptr<TF_RResumoDesclassificacoesRastreabilidade> form(
            TCF_Global_Form7::create<TF_RResumoDesclassificacoesRastreabilidade>());
        form->show();
        form->cxDateEditDataAbate->setDate(kLastDay);
        form->DBLookupComboBoxLinha->setKeyValue(double(line));
        bool ran = false;
        // As the form shows it: modal, on its own event loop; the check runs inside it.
        TF_RResumoDesclassificacoesRastreabilidade::setPeriodWindowOpener(
            [&](QWidget *parent, double line, const QDate &lastDay) {
                std::unique_ptr<TF_R101Periodo> owned(TCF_Global_Form7::create<TF_R101Periodo>(line, lastDay, parent));
                TF_R101Periodo &window = *owned;
                QTimer::singleShot(0, &window, [&] {
                    // The offscreen platform leaves the opener active until told otherwise.
                    window.activateWindow();
                    if (QTest::qWaitFor([&] { return window.isActiveWindow(); })) {
                        ran = true;
                        check(window);
                    }
                    window.close();
                });
                window.exec();
            });
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QVERIFY2(alt(form.get(), Qt::Key_P, [&] { return ran; }), "Alt+P did not open the period window");
    }

private slots:
    void initTestCase()
    {
        // A second company describes its line as the first one does.
        plant = std::make_unique<PlantFixture>(QList<qint64>{1, 2});
        plant->addCompany();
        plant->addCompany();
        plant->setParametros(1, 0);
        plant->addStandardControlPoints();
        line = plant->addLine();
        otherLine = plant->addLine({.descricao = "Abate Suínos"});
        alikeLine = plant->addLine({.empresa = 2});
        const qint64 ue = plant->addDestination("UE", "União Europeia", 1);
        const qint64 mi = plant->addDestination("MI", "Mercado Interno", 3);
        const qint64 oc = plant->addPurchaseOrder(line);
        // Three days with lots inside the default period, one before it.
        for (int back : {0, 2, 5, 40}) {
            const qint64 lot = plant->addLot({.ordemCompra = oc, .data = kLastDay.addDays(-back), .destino = ue, .curral = {4}});
            for (int i = 0; i < 4; ++i) {
                const qint64 c = plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue, .curral = ue});
                if (i <= back % 3)
                    plant->addAnomaly({.registro = c, .ponto = i % 2 ? "VIS" : "PE", .banda = "AB", .anterior = ue, .atual = mi});
            }
        }
        // A line whose 20 days before the period never lost a carcass's destination at the
        // viscera, and loses one half there on the day before the last: an alert (p̄ = 0).
        spikingLine = plant->addLine({.descricao = "Abate Ovinos"});
        const qint64 spikingOrder = plant->addPurchaseOrder(spikingLine);
        for (int back = 30; back < 50; ++back) {
            const qint64 lot = plant->addLot({.ordemCompra = spikingOrder, .data = kLastDay.addDays(-back), .destino = ue});
            plant->addCarcass({.lote = lot, .camara = ue, .camaraB = ue});
        }
        const qint64 spikeLot = plant->addLot({.ordemCompra = spikingOrder, .data = kLastDay.addDays(-1), .destino = ue});
        const qint64 spiked = plant->addCarcass({.lote = spikeLot, .camara = ue, .camaraB = mi});
        plant->addAnomaly({.registro = spiked, .ponto = "VIS", .banda = "B", .anterior = ue, .atual = mi});
        plant->addCarcass({.lote = spikeLot, .camara = ue, .camaraB = ue});
        plant->close();
        session = std::make_unique<SessionFixture>(*plant);
        AppServices::setExceptionDisplay([this](const QString &message) { errors << message; });
        AppServices::setMessageBoxHandler(
            [this](QWidget *, QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
                warnings << text;
                return QMessageBox::Ok;
            });
    }

    void init()
    {
        errors.clear();
        warnings.clear();
    }

    void opensOnTheFormsLineAndDate()
    {
        withWindow([&](TF_R101Periodo &w) {
            QCOMPARE(w.windowTitle(), QString("R101 - Desclassificações por Período"));
            QCOMPARE(w.chosenLine(), double(line));
            QCOMPARE(w.firstDay(), kLastDay.addDays(-29));
            QCOMPARE(w.lastDay(), kLastDay);
            // Shown with the figures of those choices: three days, and the period's row.
            QVERIFY(w.hasFigures());
            QCOMPARE(w.tableModel()->rowCount(), 4);
            QCOMPARE(w.GridFiguras->model(), w.tableModel());
            const QChart *chart = w.ChartView->chart();
            QCOMPARE(chart->series().size(), w.figures().columns.size());
            QCOMPARE(chart->series().at(1)->name(), QString("Pesagem"));
            QCOMPARE(qobject_cast<QLineSeries *>(chart->series().at(1))->count(), 3);
            QVERIFY(w.LabelSituacao->text().contains("3 dia(s) com lotes"));
            QCOMPARE(w.focusWidget(), w.DBLookupComboBoxLinha);
            QVERIFY(errors.isEmpty());
        });
    }

    void keyboard()
    {
        withWindow([&](TF_R101Periodo &w) {
            // Enter moves on as Tab does: line, first day, last day.
            w.DBLookupComboBoxLinha->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w.cxDateEditPrimeiroDia->lineEdit());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), w.cxDateEditUltimoDia->lineEdit());

            // A shorter period typed in, then Alt+V reads it.
            w.cxDateEditPrimeiroDia->setDate(kLastDay.addDays(-2));
            QVERIFY(alt(&w, Qt::Key_V, [&] { return w.figures().first == kLastDay.addDays(-2); }));
            QCOMPARE(w.tableModel()->rowCount(), 3);

            // Out of order: the message says so and the figures on show stay.
            w.cxDateEditPrimeiroDia->setDate(kLastDay.addDays(1));
            QVERIFY(alt(&w, Qt::Key_V, [&] { return !errors.isEmpty(); }));
            QCOMPARE(errors.size(), 1);
            QVERIFY2(errors.first().contains("anterior à data inicial"), qPrintable(errors.first()));
            QCOMPARE(w.tableModel()->rowCount(), 3);

            // Alt+S closes the window.
            QVERIFY(alt(&w, Qt::Key_S, [&] { return !w.isVisible(); }));
        });
    }

    void seriesFromTheLegendAndTheMenu()
    {
        withWindow([&](TF_R101Periodo &w) {
            QChart *chart = w.ChartView->chart();
            QAbstractSeries *pesagem = chart->series().at(1);
            const QList<QLegendMarker *> markers = chart->legend()->markers(pesagem);
            QCOMPARE(markers.size(), 1);
            QLegendMarker *marker = markers.first();

            // A click on the marker hides the series; the marker stays, faded, and "Séries"
            // unticks it.
            emit marker->clicked();
            QVERIFY(!pesagem->isVisible());
            QVERIFY(marker->isVisible());
            QVERIFY(marker->labelBrush().color().alphaF() < 1.0);
            QMenu *menu = w.B_Series->menu();
            QCOMPARE(menu->actions().size(), chart->series().size());
            QCOMPARE(menu->actions().at(1)->text(), QString("Pesagem"));
            QVERIFY(!menu->actions().at(1)->isChecked());
            QCOMPARE(w.visibleSeries().at(1), false);

            // Ticking it in the menu shows it again; unticking another hides that one.
            menu->actions().at(1)->trigger();
            QVERIFY(pesagem->isVisible());
            QCOMPARE(marker->labelBrush().color().alphaF(), 1.0);
            menu->actions().at(0)->trigger();
            QVERIFY(!chart->series().at(0)->isVisible());

            // Alt+R opens "Séries" from the keyboard (closed again here as soon as it shows).
            bool popped = false;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (QWidget *popup = QApplication::activePopupWidget()) {
                    popped = popup == menu;
                    popup->close();
                }
            });
            poll.start(20);
            QVERIFY(alt(&w, Qt::Key_R, [&] { return popped; }));
            poll.stop();

            // "&Imprime" prints what is on show, with the series as shown.
            QList<bool> printed;
            w.printReport = [&](const R101PeriodFigures &figures, const QList<bool> &visible, R101PeriodGrouping) {
                QCOMPARE(figures.days.size(), 3);
                printed = visible;
            };
            QVERIFY(alt(&w, Qt::Key_I, [&] { return !printed.isEmpty(); }));
            QCOMPARE(printed.size(), chart->series().size());
            QCOMPARE(printed.at(0), false);
            QCOMPARE(printed.at(1), true);
        });
    }

    void savesThePdfAndTheWorkbook()
    {
        QTemporaryDir dir;
        withWindow([&](TF_R101Periodo &w) {
            QStringList proposed;
            QString answer;
            w.chooseSavePath = [&](QWidget *, const QString &path, const QString &) {
                proposed << QFileInfo(path).fileName();
                return answer;
            };
            // Giving up writes nothing.
            QVERIFY(alt(&w, Qt::Key_D, [&] { return proposed.size() == 1; }));
            QCOMPARE(proposed, QStringList({QStringLiteral("R101-%1-2026-11-16-a-2026-12-15.pdf").arg(line)}));
            QVERIFY(QDir(dir.path()).isEmpty());

            answer = dir.filePath("periodo.pdf");
            QVERIFY(alt(&w, Qt::Key_D, [&] { return QFile::exists(answer); }));
            QFile pdf(answer);
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
            QVERIFY(w.LabelSituacao->text().contains("periodo.pdf"));

            answer = dir.filePath("periodo.xlsx");
            QVERIFY(alt(&w, Qt::Key_P, [&] { return QFile::exists(answer); }));
            QCOMPARE(proposed.last(), QStringLiteral("R101-%1-2026-11-16-a-2026-12-15.xlsx").arg(line));
            QFile xlsx(answer);
            QVERIFY(xlsx.open(QIODevice::ReadOnly));
            QCOMPARE(xlsx.read(2), QByteArray("PK"));
            QVERIFY(w.LabelSituacao->text().contains("periodo.xlsx"));
            QVERIFY(errors.isEmpty());
        });
    }

    // Lines described alike ("Abate Bovinos" of two companies) show their number, as in the
    // report form's list; a description of its own stands alone.
    void linesDescribedAlikeShowTheirNumber()
    {
        withWindow([&](TF_R101Periodo &w) {
            QStringList items;
            for (int i = 0; i < w.DBLookupComboBoxLinha->count(); ++i)
                items << w.DBLookupComboBoxLinha->itemText(i);
            QCOMPARE(items,
                     (QStringList{QStringLiteral("Abate Bovinos (linha %1)").arg(line), "Abate Ovinos", "Abate Suínos",
                                  QStringLiteral("Abate Bovinos — Frigorífico Teste Ltda. (linha %1)").arg(alikeLine)}));
        });
    }

    // Choices changed without "&Visualiza": every output reads them first and is of them, the
    // window showing them too; a period that cannot be read writes nothing at all, also when
    // the figures of an earlier choice are still on show.
    void outputsAreOfTheChosenLineAndPeriod()
    {
        QTemporaryDir dir;
        withWindow([&](TF_R101Periodo &w) {
            QList<R101PeriodFigures> printedFigures;
            w.printReport = [&](const R101PeriodFigures &figures, const QList<bool> &, R101PeriodGrouping) {
                printedFigures << figures;
            };
            QStringList proposed;
            QString answer;
            w.chooseSavePath = [&](QWidget *, const QString &path, const QString &) {
                proposed << QFileInfo(path).fileName();
                return answer;
            };

            // The line changed: "&Imprime" prints the new line's figures.
            w.DBLookupComboBoxLinha->setKeyValue(double(otherLine));
            QVERIFY(alt(&w, Qt::Key_I, [&] { return printedFigures.size() == 1; }));
            QCOMPARE(printedFigures.last().line, double(otherLine));
            QCOMPARE(w.figures().line, double(otherLine));
            QCOMPARE(w.LabelSituacao->text(), QString("Nenhum lote abatido nesta linha no período."));

            // Back to the first line with a shorter period: the PDF is of both, by its name and
            // by what it prints.
            w.DBLookupComboBoxLinha->setKeyValue(double(line));
            w.cxDateEditPrimeiroDia->setDate(kLastDay.addDays(-2));
            answer = dir.filePath("periodo.pdf");
            QVERIFY(alt(&w, Qt::Key_D, [&] { return QFile::exists(answer); }));
            QCOMPARE(proposed.last(), QStringLiteral("R101-%1-2026-12-13-a-2026-12-15.pdf").arg(line));
            const QString page = pdfText(answer);
            QVERIFY2(page.contains("13/12/2026 a 15/12/2026") && page.contains("Abate Bovinos"), qPrintable(page));
            QCOMPARE(w.figures().days.size(), 2);
            QVERIFY(w.showsChosenFigures());

            // A period refused on "&Visualiza" leaves the earlier figures on show; "&Planilha" and
            // "&Imprime" do not write them, and say why.
            w.cxDateEditPrimeiroDia->setDate(kLastDay.addDays(1));
            QVERIFY(alt(&w, Qt::Key_V, [&] { return errors.size() == 1; }));
            QCOMPARE(w.figures().days.size(), 2);
            QVERIFY(!w.showsChosenFigures());
            answer = dir.filePath("periodo.xlsx");
            QVERIFY(alt(&w, Qt::Key_P, [&] { return errors.size() == 2; }));
            QVERIFY(alt(&w, Qt::Key_I, [&] { return errors.size() == 3; }));
            for (const QString &error : std::as_const(errors))
                QVERIFY2(error.contains("anterior à data inicial"), qPrintable(error));
            QCOMPARE(printedFigures.size(), 1);
            QCOMPARE(proposed.size(), 1);
            QVERIFY(!QFile::exists(answer));
            QVERIFY(warnings.isEmpty());
        });
    }

    // An impossible date typed in a date box is refused with the report form's message, the
    // previous date stays, and neither "&Visualiza" nor an output runs for it.
    void anImpossibleDateRunsNothing()
    {
        withWindow([&](TF_R101Periodo &w) {
            int asked = 0;
            w.chooseSavePath = [&](QWidget *, const QString &, const QString &) {
                ++asked;
                return QString();
            };
            const QDate first = w.firstDay();
            const QDate last = w.lastDay();

            // "P&DF" leaves the focus in the box: the text is read there and refused.
            typeInto(w.cxDateEditPrimeiroDia, "31022026");
            QTest::keyClick(w.cxDateEditPrimeiroDia->lineEdit(), Qt::Key_D, Qt::AltModifier);
            QTRY_COMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().contains("31/02/2026 não existe"), qPrintable(warnings.first()));
            QCOMPARE(asked, 0);
            QCOMPARE(w.firstDay(), first);

            // With another line chosen, "&Visualiza" does not read it while the last day is refused.
            w.DBLookupComboBoxLinha->setKeyValue(double(otherLine));
            typeInto(w.cxDateEditUltimoDia, "30022026");
            w.B_Visualiza->Click();
            QTRY_COMPARE(warnings.size(), 2);
            QVERIFY2(warnings.last().contains("30/02/2026 não existe"), qPrintable(warnings.last()));
            QCOMPARE(w.lastDay(), last);
            QCOMPARE(w.figures().line, double(line));

            // A date that exists, typed and not yet left, is the one an output uses.
            typeInto(w.cxDateEditPrimeiroDia, "14122026");
            QTest::keyClick(w.cxDateEditPrimeiroDia->lineEdit(), Qt::Key_D, Qt::AltModifier);
            QTRY_COMPARE(asked, 1);
            QCOMPARE(w.firstDay(), QDate(2026, 12, 14));
            QCOMPARE(w.figures().first, QDate(2026, 12, 14));
            QCOMPARE(w.figures().line, double(otherLine));
            QCOMPARE(warnings.size(), 2);
            QVERIFY(errors.isEmpty());
        });
    }

    // Choices changed without "&Visualiza" grey the charts and tables under a note, whichever
    // way they were changed (a line, a date chosen, a date being typed); "&Visualiza", or the
    // choices put back, clear it. The chart's title names what it draws.
    void figuresOfOtherChoicesAreMarked()
    {
        withWindow([&](TF_R101Periodo &w) {
            const R101PeriodFigures &f = w.figures();
            QCOMPARE(
                w.ChartView->chart()->title(),
                QStringLiteral("Desclassificações por 100 carcaças - %1 - Abate Bovinos, 16/11/2026 a 15/12/2026").arg(line));
            QVERIFY(w.ChartControle->chart()->title().contains(
                QStringLiteral("%1 - Abate Bovinos, 16/11/2026 a 15/12/2026").arg(line)));
            const auto marked = [&](bool stale) {
                return w.isMarkedStale() == stale && w.LabelDesatualizado->isVisible() == stale
                    && w.GridFiguras->isEnabled() == !stale && w.GridAlertas->isEnabled() == !stale
                    && (w.ChartView->chart()->opacity() < 1.0) == stale && (w.ChartControle->chart()->opacity() < 1.0) == stale;
            };
            QVERIFY(marked(false));
            QCOMPARE(w.LabelDesatualizado->text(), QString("Desatualizado: pressione Visualiza"));

            chooseLine(w.DBLookupComboBoxLinha, otherLine);
            QVERIFY(marked(true));
            QCOMPARE(f.line, double(line));  // still the figures on show
            chooseLine(w.DBLookupComboBoxLinha, line);
            QVERIFY(marked(false));

            // A date being typed, not yet read, is a choice too; typed back, the figures match.
            typeInto(w.cxDateEditUltimoDia, "1412");
            QVERIFY(marked(true));
            typeInto(w.cxDateEditUltimoDia, "15122026");
            QVERIFY2(marked(false), qPrintable(w.cxDateEditUltimoDia->lineEdit()->text()));

            w.cxDateEditPrimeiroDia->setDate(kLastDay.addDays(-2));
            QVERIFY(marked(true));
            QVERIFY(alt(&w, Qt::Key_V, [&] { return w.figures().first == kLastDay.addDays(-2); }));
            QVERIFY(marked(false));
            QVERIFY(w.ChartView->chart()->title().endsWith("13/12/2026 a 15/12/2026"));
            QVERIFY(errors.isEmpty());
        });
    }

    // Series hidden stay hidden when the figures are read again and when they are grouped
    // otherwise; the rate axis fits the series shown.
    void hiddenSeriesStayHidden()
    {
        withWindow([&](TF_R101Periodo &w) {
            QMenu *menu = w.B_Series->menu();
            menu->actions().at(1)->trigger();  // Pesagem
            QCOMPARE(w.visibleSeries().at(1), false);
            QVERIFY(alt(&w, Qt::Key_V, [&] { return errors.isEmpty(); }));
            QCOMPARE(w.visibleSeries().at(1), false);
            QVERIFY(!w.B_Series->menu()->actions().at(1)->isChecked());
            w.setGrouping(R101PeriodGrouping::Week);
            QCOMPARE(w.visibleSeries().at(1), false);
            QCOMPARE(w.visibleSeries().at(0), true);
            // The axis reaches the highest rate shown, not the hidden one's.
            const auto *rates = qobject_cast<QValueAxis *>(w.ChartView->chart()->axes(Qt::Vertical).first());
            QVERIFY(rates->max() >= R101PeriodChart::highestShown(w.ChartView->chart()));
            menu = w.B_Series->menu();
            menu->actions().at(1)->trigger();
            QCOMPARE(w.visibleSeries().at(1), true);
            QVERIFY(alt(&w, Qt::Key_V, [&] { return errors.isEmpty(); }));
            QCOMPARE(w.visibleSeries().at(1), true);
        });
    }

    // By day up to 90 days, by week beyond, until the operator chooses; the table, the chart and
    // the outputs follow the choice, and a week's rate is its sums'.
    void groupingByDayWeekOrMonth()
    {
        withWindow([&](TF_R101Periodo &w) {
            QCOMPARE(w.grouping(), R101PeriodGrouping::Day);
            QCOMPARE(w.ComboBoxAgrupar->currentText(), QString("Dia"));
            w.cxDateEditPrimeiroDia->setDate(kLastDay.addDays(-99));
            QVERIFY(alt(&w, Qt::Key_V, [&] { return w.figures().first == kLastDay.addDays(-99); }));
            QCOMPARE(w.grouping(), R101PeriodGrouping::Week);
            QCOMPARE(w.tableModel()->headerData(0, Qt::Horizontal).toString(), QString("Semana de"));
            // Days 15/12 (Tuesday) and 13/12 (Sunday) share a week, 10/12 is the week before:
            // with 5/11 (40 days back) three weeks and the period's row.
            QCOMPARE(w.tableModel()->rowCount(), 4);
            QCOMPARE(w.tableModel()->index(2, 0).data().toString(), QString("13/12/2026"));
            QCOMPARE(w.tableModel()->index(2, 3).data().toString(), QString("8"));
            const double figure = w.tableModel()->index(2, 4 + 2).data(Qt::UserRole).toDouble();
            const double rate = w.tableModel()->index(2, 4 + 3).data(Qt::UserRole).toDouble();
            QCOMPARE(rate, figure * 100 / 8);

            // The operator's choice stays when the period changes.
            w.ComboBoxAgrupar->setCurrentIndex(2);
            emit w.ComboBoxAgrupar->activated(2);
            QCOMPARE(w.grouping(), R101PeriodGrouping::Month);
            QCOMPARE(w.tableModel()->headerData(0, Qt::Horizontal).toString(), QString("Mês"));
            QCOMPARE(w.tableModel()->index(0, 0).data().toString(), QString("11/2026"));
            w.cxDateEditPrimeiroDia->setDate(kLastDay.addDays(-29));
            QVERIFY(alt(&w, Qt::Key_V, [&] { return w.figures().first == kLastDay.addDays(-29); }));
            QCOMPARE(w.grouping(), R101PeriodGrouping::Month);
            R101PeriodGrouping printed = R101PeriodGrouping::Day;
            bool ran = false;
            w.printReport = [&](const R101PeriodFigures &, const QList<bool> &, R101PeriodGrouping grouping) {
                printed = grouping;
                ran = true;
            };
            QVERIFY(alt(&w, Qt::Key_I, [&] { return ran; }));
            QCOMPARE(printed, R101PeriodGrouping::Month);
        });
    }

    // The "Dia" column stays in view as the table scrolls sideways: a second view over the same
    // rows shows it, over the first column.
    void theDayColumnStaysInView()
    {
        withWindow([&](TF_R101Periodo &w) {
            QTableView *frozen = w.GridFiguras->frozenView();
            QVERIFY(frozen->isVisible());
            QCOMPARE(frozen->model(), w.tableModel());
            QCOMPARE(frozen->selectionModel(), w.GridFiguras->selectionModel());
            QVERIFY(!frozen->isColumnHidden(0));
            for (int c = 1; c < w.tableModel()->columnCount(); ++c)
                QVERIFY(frozen->isColumnHidden(c));
            QCOMPARE(frozen->columnWidth(0), w.GridFiguras->columnWidth(0));
            QScrollBar *sideways = w.GridFiguras->horizontalScrollBar();
            QVERIFY(sideways->maximum() > 0);
            sideways->setValue(sideways->maximum());
            QVERIFY(w.GridFiguras->columnViewportPosition(0) < 0);  // the table's own first column scrolled away
            QVERIFY(frozen->geometry().left() <= w.GridFiguras->frameWidth());
            QVERIFY(frozen->isVisible());
            QCOMPARE(frozen->indexAt(QPoint(2, 2)).column(), 0);
            w.GridFiguras->verticalScrollBar()->setValue(w.GridFiguras->verticalScrollBar()->maximum());
            QCOMPARE(frozen->verticalScrollBar()->value(), w.GridFiguras->verticalScrollBar()->value());
        });
    }

    // "Carta de &controle": the first column with alerts drawn, the alerts of every column
    // listed; choosing an alert draws its column and rings its day.
    void theControlChartAndItsAlerts()
    {
        withWindow([&](TF_R101Periodo &w) {
            QVERIFY(alt(&w, Qt::Key_C, [&] { return w.PaginasPeriodo->currentIndex() == 1; }));
            QCOMPARE(w.alertsModel()->rowCount(), 0);
            QVERIFY(w.LabelSituacao->text().endsWith("Nenhum alerta no período."));
            w.DBLookupComboBoxLinha->setKeyValue(double(spikingLine));
            QVERIFY(alt(&w, Qt::Key_V, [&] { return w.figures().line == double(spikingLine); }));
            QVERIFY(w.control().base == R101ControlChart::Base::PriorDays);
            QCOMPARE(w.LabelBase->text(), QString("Base: 90 dias anteriores (20 dia(s) com carcaças)"));
            QCOMPARE(w.alertsModel()->rowCount(), 1);
            QCOMPARE(w.ComboBoxColuna->currentText(), QString("Vísceras"));
            QVERIFY(w.ChartControle->chart()->title().startsWith("Carta de controle - Vísceras - "));
            QCOMPARE(w.alertsModel()->index(0, R101AlertsTableModel::Dia).data().toString(), QString("14/12/2026"));
            QCOMPARE(w.alertsModel()->index(0, R101AlertsTableModel::Taxa).data().toString(), QString("25,00"));
            QCOMPARE(w.alertsModel()->index(0, R101AlertsTableModel::Regra).data().toString(), QString("LSC"));
            QVERIFY(w.LabelSituacao->text().endsWith("1 alerta(s) nas cartas de controle."));

            // Another column drawn, then the alert chosen in the table: its column and its day.
            w.ComboBoxColuna->setCurrentIndex(0);
            QVERIFY(w.ChartControle->chart()->title().startsWith("Carta de controle - Curral - "));
            w.GridAlertas->setFocus();
            w.GridAlertas->setCurrentIndex(w.alertsModel()->index(0, 0));
            QCOMPARE(w.ComboBoxColuna->currentText(), QString("Vísceras"));
            QCOMPARE(w.markedDay(), kLastDay.addDays(-1));
            const QList<QAbstractSeries *> series = w.ChartControle->chart()->series();
            const auto *ring = qobject_cast<QXYSeries *>(series.last());
            QCOMPARE(ring->count(), 1);
            QCOMPARE(ring->at(0).y(), 25.0);
            // Another column again, without the ring; a click on the same alert brings it back.
            w.ComboBoxColuna->setCurrentIndex(0);
            QVERIFY(!w.markedDay().isValid());
            QCOMPARE(qobject_cast<QXYSeries *>(w.ChartControle->chart()->series().last())->count(), 0);
            QTest::mouseClick(w.GridAlertas->viewport(), Qt::LeftButton, {},
                              w.GridAlertas->visualRect(w.alertsModel()->index(0, 1)).center());
            QCOMPARE(w.ComboBoxColuna->currentText(), QString("Vísceras"));
            QCOMPARE(w.markedDay(), kLastDay.addDays(-1));
            QVERIFY(errors.isEmpty());
        });
    }

    void aLineWithoutLots()
    {
        withWindow([&](TF_R101Periodo &w) {
            w.DBLookupComboBoxLinha->setKeyValue(double(otherLine));
            QVERIFY(alt(&w, Qt::Key_V, [&] { return w.figures().line == double(otherLine); }));
            QCOMPARE(w.tableModel()->rowCount(), 0);
            QCOMPARE(w.LabelSituacao->text(), QString("Nenhum lote abatido nesta linha no período."));
            QVERIFY(errors.isEmpty());
        });
    }
};

QTEST_MAIN(TestR101PeriodWindow)
#include "tst_r101periodwindow.moc"
