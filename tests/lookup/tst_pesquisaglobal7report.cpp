// The multi-selection lookup dialog on a real (offscreen) window over a fixture database: the
// statement and grid layout it builds, the active/inactive filter with its boxes and row
// colours, multiple selection (ticks, double click, the selection buttons, odd SEL values),
// what Open returns, the failures it absorbs and the parameter resets.

#include "lookup/C_PesquisaGlobal7Report.h"
#include "platform/ui/BusyFeedback.h"
#include "lookup/LookupGridColumns.h"
#include "platform/ui/AppServices.h"
#include "tests/lookup/LookupTestSupport.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QProgressDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

const QString MultiSql = QStringLiteral("SELECT 0 AS SEL, CODIGO, NOME, GRUPO, ATIVO FROM PRODUTO");
const QString FlagSql = QStringLiteral("SELECT CODIGO, NOME, GRUPO, ATIVO FROM PRODUTO");
const QString PlainSql = QStringLiteral("SELECT CODIGO, NOME, GRUPO FROM PRODUTO");
const QString Where = QStringLiteral("/* Clausula WHERE */");
const QString OrderBy = QStringLiteral("/* Clausula ORDER BY */");
const QString NomeContains = QStringLiteral("WHERE Upper(\"NOME\") LIKE CAST(:VALOR_PESQUISA AS VARCHAR2(4000))");

using Dialog = TF_PesquisaGlobal7Report;

// Sets just these four values. DefaultField, DefaultOperator and Style keep what the dialog holds,
// so a test that needs others must assign them after this call and before Open.
void prepare(Dialog &d, const QString &sql, bool multi, int resultField = 0, const QString &flag = QString())
{
    d.parametrosPesquisa.Sql = sql;
    d.parametrosPesquisa.utilizaMultiplasSelecao = multi;
    d.parametrosPesquisa.nomeCampoAtivo = flag;
    d.ResultField = resultField;
}

// Runs Open and calls inside while the dialog is up. The flag ran tells whether inside was
// reached: it stays false when Open finishes without showing the window, as with a single matching
// row or a failed opening.
std::optional<QStringList> openDialog(Dialog &d, const std::function<void()> &inside, bool *ran = nullptr)
{
    // Starts from a value Open would not produce, so a call that never assigned the result shows
    // up as "1 [not set]" instead of passing for "nothing".
    std::optional<QStringList> result = QStringList{QStringLiteral("not set")};
    const bool entered = whileOpen(d, inside, [&] { result = d.Open(); });
    if (ran)
        *ran = entered;
    return result;
}

// "nothing", or the values between brackets, for readable comparisons.
QString described(const std::optional<QStringList> &result)
{
    // The count separates cases that join alike: an empty list gives "0 []", while a list with one
    // empty string gives "1 []".
    return result ? QStringLiteral("%1 [%2]").arg(result->size()).arg(result->join(QLatin1Char('|'))) : QStringLiteral("nothing");
}

// The ResultField tested here belongs to the parameters and defaults to 1. The dialog has its own
// ResultField, which starts at 0, is not reset by Open and so is checked separately.
bool atDefaults(const TParametrosPesquisa &p)
{
    return p.Sql.isEmpty() && p.ResultField == QVariant(1) && p.DefaultField == QVariant(2) && p.DefaultOperator == QVariant(3)
        && p.nomeCampoAtivo.isEmpty() && p.Style == pgWordSearch && !p.utilizaMultiplasSelecao;
}

// The fields of the shown grid columns, in position order.
QStringList shownFields(Dialog &d)
{
    QStringList fields;
    for (int c = 0; c < Dialog::ColumnPositions; ++c) {
        if (!d.grid->isColumnHidden(c))
            fields << d.gridView->column(c).fieldName;
    }
    return fields;
}

// The codes of the rows the grid shows, in display order.
QStringList gridCodes(Dialog &d, int codeColumn)
{
    QStringList codes;
    QAbstractItemModel *m = d.grid->model();
    for (int r = 0; r < m->rowCount(); ++r)
        codes << m->index(r, codeColumn).data().toString();
    return codes;
}

// The long work's progress dialog, when one is shown.
QProgressDialog *progressDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("BusyFeedback") && w->isVisible())
            return qobject_cast<QProgressDialog *>(w);
    }
    return nullptr;
}

void tick(Dialog &d, int gridRow, bool on = true)
{
    QAbstractItemModel *m = d.grid->model();
    QVERIFY(m->setData(m->index(gridRow, Dialog::SelectionColumn), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole));
}

QColor textColour(Dialog &d, int gridRow)
{
    QStyleOptionViewItem option;
    option.palette = d.grid->palette();
    d.cxGrid1DBTableView1CustomDrawCell(d.grid->model()->index(gridRow, 2), option);
    return option.palette.color(QPalette::Active, QPalette::Text);
}

// Builds a statement with a chosen number of fields by repeating one column under new names:
// fieldsSql(2, true) gives "SELECT 0 AS SEL, CODIGO AS C1, CODIGO AS C2 FROM PRODUTO".
QString fieldsSql(int count, bool withSel)
{
    QStringList columns;
    if (withSel)
        columns << QStringLiteral("0 AS SEL");
    for (int i = 1; i <= count; ++i)
        columns << QStringLiteral("CODIGO AS C%1").arg(i);
    return QStringLiteral("SELECT %1 FROM PRODUTO").arg(columns.join(QStringLiteral(", ")));
}

}  // namespace

class TestPesquisaGlobal7Report : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    void createdWithDefaultsAndNoWidgets()
    {
        Dialog d;
        QVERIFY(!d.window() && !d.grid && !d.pnlAtivo && !d.chkAtivos);
        QVERIFY(atDefaults(d.parametrosPesquisa));
        QCOMPARE(d.ResultField, 0);
        QCOMPARE(d.gridView->columnCount(), 11);
        QCOMPARE(d.gridView->position(QStringLiteral("grdColunSelecionado")), 0);
        QCOMPARE(d.gridView->position(QStringLiteral("cxGrid1DBTableView1Column10")), 9);
        QCOMPARE(d.gridView->position(QStringLiteral("grdAtivo")), 10);
    }

    // LibExit (the dialog deleted) or the owner's destruction inside Open's modal loop: Open
    // returns no selection and touches nothing of the dialog afterwards (the sanitizer build
    // checks the "nothing").
    void destroyedInsideOpen_data()
    {
        QTest::addColumn<bool>("ownerGoes");
        QTest::addColumn<bool>("multi");
        QTest::newRow("the dialog itself") << false << true;
        QTest::newRow("its owner") << true << true;
        QTest::newRow("its owner, single selection") << true << false;
    }
    void destroyedInsideOpen()
    {
        QFETCH(bool, ownerGoes);
        QFETCH(bool, multi);
        LookupDatabase db;
        // The dialog is a child of this object, so deleting the owner deletes the dialog too. Both
        // live on the heap because either may be destroyed while Open is still on the stack.
        auto *owner = new QObject;
        auto *d = new Dialog(owner);
        const QPointer<Dialog> alive(d);
        prepare(*d, multi ? MultiSql : PlainSql, multi, 1);
        // Holds a value at first, so the final check proves that Open really returned nothing
        // after the dialog was gone.
        std::optional<QStringList> result = QStringList{QStringLiteral("not set")};
        const bool destroyed = destroyWhileOpen(d, ownerGoes ? owner : static_cast<QObject *>(d), [&] { result = d->Open(); });
        QVERIFY(destroyed);
        QVERIFY(!alive);
        QVERIFY(!result.has_value());
        // When the owner was the one destroyed it is already gone, and a second delete would be a
        // double free. Only the other case leaves it to the test.
        if (!ownerGoes)
            delete owner;
        QVERIFY(db.unchanged());
    }

    // The statement after the first search of an opening (run by FormShow), the field list, the
    // grid's shown columns and how they share the width.
    void openingLayout_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("tail");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("multiple selection, detected flag")
            << MultiSql << true << "" << QStringList{NomeContains, OrderBy, " AND ATIVO = 1 "}
            << QStringList{"CODIGO", "NOME", "GRUPO"} << QStringList{"SEL", "CODIGO", "NOME", "GRUPO"}
            << QStringList{"1", "2", "4", "6"};
        QTest::newRow("no flag") << PlainSql << false << "" << QStringList{NomeContains, OrderBy}
                                 << QStringList{"CODIGO", "NOME", "GRUPO"} << QStringList{"CODIGO", "NOME", "GRUPO"}
                                 << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("flag named in lower case stays listed and shown")
            << FlagSql << false << "ativo" << QStringList{NomeContains, OrderBy, " AND ativo = 1 "}
            << QStringList{"CODIGO", "NOME", "GRUPO", "ATIVO"} << QStringList{"CODIGO", "NOME", "GRUPO", "ATIVO"}
            << QStringList{"1", "2", "4", "6"};
    }
    void openingLayout()
    {
        QFETCH(QString, sql);
        QFETCH(bool, multi);
        QFETCH(QString, flag);
        QFETCH(QStringList, tail);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, codes);
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        prepare(d, sql, multi, 0, flag);
        QStringList lines, list, fields, found;
        QString field, op, checkCaption;
        bool panels = false, stretched = false;
        openDialog(d, [&] {
            lines = d.query.sql();
            for (int i = 0; i < d.fieldList->count(); ++i)
                list << d.fieldList->itemText(i);
            field = d.fieldList->currentText();
            op = d.operatorList->currentText();
            fields = shownFields(d);
            found = column(d, QStringLiteral("CODIGO"));
            panels = d.pnlMultiplasSelecao->isHidden() == !multi && d.pnlAtivo->isHidden() == (tail.size() == 2);
            checkCaption = d.grid->model()->headerData(0, Qt::Horizontal).toString();
            stretched = d.grid->horizontalHeader()->sectionResizeMode(1) == QHeaderView::Stretch;
        });
        QCOMPARE(messages.errors, QStringList());
        QCOMPARE(lines, QStringList({"SELECT T.*  FROM (", sql, ") T ", Where}) + tail);
        QCOMPARE(list, offered);
        QCOMPARE(field, QStringLiteral("NOME"));
        QCOMPARE(op, QStringLiteral("Contendo"));
        QCOMPARE(fields, shown);
        QCOMPARE(found, codes);
        QVERIFY(panels);
        if (multi)
            QCOMPARE(checkCaption, QString());
        QCOMPARE(stretched, shown.size() <= 3);
    }

    // Ticking "Inativos" shows every row; unticking "Ativos" then shows the inactive ones in red;
    // unticking the last box refuses with a message and keeps the rows.
    void activeFilterBoxes()
    {
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        prepare(d, FlagSql, false);
        QStringList both, inactive, kept, lastLines;
        QString lastLine;
        bool stillOpen = false, boxStaysUnticked = false, inactiveRed = false, activeBlack = false, focusedBlue = false;
        openDialog(d, [&] {
            activeBlack = textColour(d, 1) == QColor(Qt::black);
            d.chkInativos->setChecked(true);
            both = column(d, QStringLiteral("CODIGO"));
            lastLine = d.query.sql().last();
            d.chkAtivos->setChecked(false);
            inactive = column(d, QStringLiteral("CODIGO"));
            lastLines = d.query.sql().mid(5);
            d.grid->setCurrentIndex(d.grid->model()->index(0, 1));
            inactiveRed = textColour(d, 1) == QColor(Qt::red);
            QStyleOptionViewItem focused;
            d.cxGrid1DBTableView1CustomDrawCell(d.grid->model()->index(0, 2), focused);
            focusedBlue = focused.palette.color(QPalette::Text) == QColor(Qt::white)
                && focused.backgroundBrush.color() == QColor(10, 36, 106);
            d.chkInativos->setChecked(false);
            kept = column(d, QStringLiteral("CODIGO"));
            boxStaysUnticked = !d.chkInativos->isChecked() && !d.chkAtivos->isChecked();
            stillOpen = d.window()->modalResult() == LookupWindow::mrNone;
        });
        QCOMPARE(messages.errors, QStringList());
        QVERIFY(activeBlack);
        QCOMPARE(both, QStringList({"1", "2", "3", "4", "5", "6"}));
        QCOMPARE(lastLine, QString());
        QCOMPARE(inactive, QStringList({"3", "5"}));
        QCOMPARE(lastLines, QStringList({OrderBy, " AND ATIVO = 0 "}));
        QVERIFY(inactiveRed);
        QVERIFY(focusedBlue);
        QCOMPARE(messages.boxes, QStringList{QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")});
        QCOMPARE(kept, inactive);
        QVERIFY(boxStaysUnticked);
        QVERIFY(stillOpen);
    }

    // Without the flag in use every row is black, even one whose flag column says 0.
    void rowsBlackWithoutTheFilter()
    {
        LookupDatabase db;
        Dialog d;
        prepare(d, QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO WHERE CODIGO IN (3, 5)"), false);
        bool black = false;
        openDialog(d, [&] {
            d.grid->setCurrentIndex(d.grid->model()->index(0, 1));
            black = d.pnlAtivo->isHidden() && textColour(d, 1) == QColor(Qt::black);
        });
        QVERIFY(black);
    }

    // A search run by a box skips the row-count rule; the search button applies it.
    void boxSearchKeepsTheDialogOpen()
    {
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        prepare(d, FlagSql, false);
        bool oneRowStillOpen = false;
        const auto result = openDialog(d, [&] {
            // The criteria are set before the box is ticked, because ticking it starts the search.
            // "Maria" is product 3, which is inactive, so the row appears only once Inativos is
            // included.
            d.RadioIdentico->setChecked(true);
            d.Word_Search->setText(QStringLiteral("Maria"));
            d.chkInativos->setChecked(true);
            oneRowStillOpen = d.cdsMain->recordCount() == 1 && d.window()->modalResult() == LookupWindow::mrNone;
            // Same criteria and same single row as before, but this search is asked for by button,
            // so it accepts the row and closes the dialog with code 3.
            search(d);
        });
        QVERIFY(oneRowStillOpen);
        QCOMPARE(described(result), QStringLiteral("1 [3]"));
        QCOMPARE(messages.errors, QStringList());
    }

    void multipleSelectionResults()
    {
        LookupDatabase db;
        Dialog d;

        // The ticked rows, in data set order, from the field after SEL at ResultField.
        prepare(d, MultiSql, true, 1);
        auto result = openDialog(d, [&] {
            tick(d, 2);
            tick(d, 0);
            tick(d, 1);
            tick(d, 1, false);
            d.B_OK->click();
        });
        QCOMPARE(described(result), QStringLiteral("2 [João Silva|ana paula]"));
        QVERIFY(atDefaults(d.parametrosPesquisa));
        QCOMPARE(d.ResultField, 1);

        // Nothing ticked: an empty list, not nothing.
        prepare(d, MultiSql, true, 0);
        result = openDialog(d, [&] { d.OK1->trigger(); });
        QVERIFY(result.has_value());
        QCOMPARE(*result, QStringList());

        // Exactly one row: the first search accepts it at once, ticked or not.
        prepare(d, QStringLiteral("SELECT 0 AS SEL, CODIGO, NOME FROM PRODUTO WHERE CODIGO = 4"), true, 0);
        bool ran = true;
        result = openDialog(
            d, [] {}, &ran);
        QVERIFY(!ran);
        QCOMPARE(described(result), QStringLiteral("1 [4]"));
        QVERIFY(atDefaults(d.parametrosPesquisa));

        // Without multiple selection: the current row's field at ResultField.
        prepare(d, PlainSql, false, 2);
        result = openDialog(d, [&] {
            d.cdsMain->setRecNo(3);
            d.B_OKClick();
        });
        QCOMPARE(described(result), QStringLiteral("1 []"));
    }

    // A double click ticks the clicked row and accepts: every ticked row comes back.
    void doubleClickTicksAndAccepts()
    {
        LookupDatabase db;
        Dialog d;
        prepare(d, MultiSql, true, 0);
        const auto result = openDialog(d, [&] {
            tick(d, 1);
            const QRect cell = d.grid->visualRect(d.grid->model()->index(3, 2));
            QTest::mouseClick(d.grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(d.grid->viewport(), Qt::LeftButton, {}, cell.center());
        });
        QCOMPARE(described(result), QStringLiteral("2 [2|6]"));
    }

    // Select all, clear all and invert act on every shown row, whatever the sort order, and the
    // current row stays where it was.
    void selectionButtons()
    {
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        prepare(d, QStringLiteral("SELECT 0 AS SEL, CODIGO, NOME, GRUPO FROM PRODUTO"), true, 0);
        QStringList sorted, afterAll, afterNone, afterInvert;
        int current = -1, currentAfter = -2;
        const auto result = openDialog(d, [&] {
            d.grid->sortByColumn(2, Qt::DescendingOrder);
            sorted = gridCodes(d, 1);
            d.grid->setCurrentIndex(d.grid->model()->index(2, 1));
            current = d.cdsMain->recNo();
            d.b_SelecionarTodos->click();
            afterAll = column(d, QStringLiteral("SEL"));
            d.b_DesmarcarTodos->click();
            afterNone = column(d, QStringLiteral("SEL"));
            tick(d, 0);
            d.b_InverterSelecao->click();
            afterInvert = column(d, QStringLiteral("SEL"));
            currentAfter = d.cdsMain->recNo();
            d.B_OK->click();
        });
        QCOMPARE(messages.errors, QStringList());
        QCOMPARE(sorted, QStringList({"5", "4", "6", "3", "1", "2"}));
        QCOMPARE(afterAll, QStringList(6, "1"));
        QCOMPARE(afterNone, QStringList(6, "0"));
        QCOMPARE(afterInvert, QStringList({"1", "1", "1", "1", "0", "1"}));
        QCOMPARE(currentAfter, current);
        QCOMPARE(described(result), QStringLiteral("5 [1|2|3|4|6]"));
    }

    // A selection that takes long says so: the hourglass after half a second, then a progress
    // dialog, and neither is left behind. The clock is the test's: each reading of it is 400 ms
    // later, and it is read as the work starts and after each row.
    void aLongSelectionShowsItsProgress()
    {
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        prepare(d, QStringLiteral("SELECT 0 AS SEL, CODIGO, NOME, GRUPO FROM PRODUTO"), true, 0);
        qint64 now = 0;
        QStringList seen;  // what the user saw as each reading was made
        BusyFeedback::setClock([&] {
            now += 400;
            QString state = QApplication::overrideCursor() ? "hourglass" : "arrow";
            if (const QProgressDialog *dialog = progressDialog())
                state += ", " + dialog->labelText();
            seen << state;
            return now;
        });
        const auto result = openDialog(d, [&] {
            d.b_SelecionarTodos->click();
            d.B_OK->click();
        });
        BusyFeedback::setClock(nullptr);
        QCOMPARE(messages.errors, QStringList());
        QCOMPARE(described(result), QStringLiteral("6 [1|2|3|4|5|6]"));
        QCOMPARE(
            seen,
            (QStringList{"arrow", "arrow", "arrow", "hourglass", "hourglass", "hourglass", "hourglass, Marcando 6 linhas..."}));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!progressDialog());
    }

    // SEL values other than 0 and 1 show unticked, are not returned and invert to 0.
    void oddSelectionValues()
    {
        LookupDatabase db;
        Dialog d;
        const QString sql = QStringLiteral(
            "SELECT CASE WHEN CODIGO = 1 THEN 2 WHEN CODIGO = 2 THEN 1 ELSE 0 END AS SEL, CODIGO, NOME FROM PRODUTO");
        prepare(d, sql, true, 0);
        QVariant shownTick;
        auto result = openDialog(d, [&] {
            shownTick = d.grid->model()->index(0, 0).data(Qt::CheckStateRole);
            d.B_OK->click();
        });
        QCOMPARE(shownTick.toInt(), int(Qt::Unchecked));
        QCOMPARE(described(result), QStringLiteral("1 [2]"));

        prepare(d, sql, true, 0);
        result = openDialog(d, [&] {
            d.b_InverterSelecao->click();
            d.B_OK->click();
        });
        QCOMPARE(described(result), QStringLiteral("4 [3|4|5|6]"));
    }

    // More fields than the view has positions: nothing, without showing the dialog.
    void fieldsAgainstPositions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<bool>("opens");
        QTest::newRow("SEL and eleven fields") << fieldsSql(11, true) << true << false;
        QTest::newRow("SEL and ten fields") << fieldsSql(10, true) << true << true;
        QTest::newRow("eleven fields") << fieldsSql(11, false) << false << false;
        QTest::newRow("ten fields") << fieldsSql(10, false) << false << true;
    }
    void fieldsAgainstPositions()
    {
        QFETCH(QString, sql);
        QFETCH(bool, multi);
        QFETCH(bool, opens);
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        prepare(d, sql, multi);
        d.parametrosPesquisa.DefaultField = 1;
        bool ran = false;
        QStringList fields;
        QString hiddenTenth;
        const auto result = openDialog(
            d,
            [&] {
                fields = shownFields(d);
                hiddenTenth = d.gridView->column(Dialog::ActiveColumn).fieldName;
            },
            &ran);
        QCOMPARE(messages.errors, QStringList());
        QCOMPARE(ran, opens);
        QVERIFY(!d.window()->isVisible());
        QVERIFY(atDefaults(d.parametrosPesquisa));
        if (!opens) {
            QVERIFY(!result.has_value());
            return;
        }
        QVERIFY(!result.has_value());  // cancelled
        QStringList expected;
        if (multi)
            expected << QStringLiteral("SEL");
        for (int i = 1; i <= 9; ++i)
            expected << QStringLiteral("C%1").arg(i);
        QCOMPARE(fields, expected);
        QCOMPARE(hiddenTenth, QStringLiteral("C10"));
    }

    // Failures while opening are absorbed: nothing, no window, no message, defaults back.
    void failuresAbsorbed_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariant>("defaultField");
        QTest::newRow("refused statement") << "SELECT NADA FROM PRODUTO" << QVariant(2);
        QTest::newRow("default field not a number") << QString(PlainSql) << QVariant(QStringLiteral("dois"));
        QTest::newRow("default field null") << QString(PlainSql) << QVariant();
    }
    void failuresAbsorbed()
    {
        QFETCH(QString, sql);
        QFETCH(QVariant, defaultField);
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        prepare(d, sql, false);
        d.parametrosPesquisa.DefaultField = defaultField;
        bool ran = true;
        const auto result = openDialog(
            d, [] {}, &ran);
        QVERIFY(!result.has_value());
        QVERIFY(!ran);
        QVERIFY(d.window() && !d.window()->isVisible());
        QCOMPARE(messages.errors, QStringList());
        QVERIFY(atDefaults(d.parametrosPesquisa));
    }

    // A failure while the result is built keeps what was gathered: here nothing, as an empty list.
    void failureWhileBuildingTheResult()
    {
        LookupDatabase db;
        Dialog d;
        prepare(d, PlainSql, true, 0);  // multiple selection without a SEL column
        auto result = openDialog(d, [&] { d.B_OK->click(); });
        // "0 []" is an empty list. The user did accept, so the result differs from the missing
        // value returned when the opening itself fails.
        QCOMPARE(described(result), QStringLiteral("0 []"));
        QVERIFY(atDefaults(d.parametrosPesquisa));

        prepare(d, PlainSql, false, 3);  // ResultField past the last field
        result = openDialog(d, [&] { d.B_OK->click(); });
        QCOMPARE(described(result), QStringLiteral("0 []"));
    }

    // "ATIVO" inside another word still switches the filter on with the column ATIVO, which this
    // statement lacks: the first search is refused with an error and the dialog stays open.
    void activeDetectedInsideAnotherWord()
    {
        LookupDatabase db;
        db.plant.exec(QStringLiteral("CREATE VIEW V_PRODUTO_INATIVO AS SELECT CODIGO, NOME, 1 - ATIVO AS INATIVO FROM PRODUTO"));
        ShownMessages messages;
        Dialog d;
        // The text INATIVO contains ATIVO, and detection looks at the text and not at the field
        // list. The view offers INATIVO only, so the filter condition names a column that the
        // subquery does not have.
        prepare(d, QStringLiteral("SELECT CODIGO, NOME, INATIVO FROM V_PRODUTO_INATIVO"), false);
        QString flag;
        bool filterShown = false, openEmpty = false;
        const auto result = openDialog(d, [&] {
            // The detected name is written into the parameters themselves, so it must be read
            // before Open resets them.
            flag = d.parametrosPesquisa.nomeCampoAtivo;
            filterShown = !d.pnlAtivo->isHidden();
            openEmpty = !d.cdsMain->active() && d.window()->modalResult() == LookupWindow::mrNone;
        });
        QCOMPARE(flag, QStringLiteral("ATIVO"));
        QVERIFY(filterShown);
        QVERIFY(openEmpty);
        QCOMPARE(messages.errors.size(), 1);
        QVERIFY(!result.has_value());
    }

    // Enter on a search criterion, the active/inactive boxes included, moves on: it never
    // accepts the current row, and a box keeps its state.
    void enterOnCriteriaMovesOn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("field list") << "ComboBox1";
        QTest::newRow("operator list") << "ComboBox2";
        QTest::newRow("case option") << "RadioMinuscula";
        QTest::newRow("Ativos") << "chkAtivos";
        QTest::newRow("Inativos") << "chkInativos";
    }
    void enterOnCriteriaMovesOn()
    {
        QFETCH(QString, control);
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        prepare(d, MultiSql, true, 0);
        bool open = false, movedOn = false, boxesKept = false;
        int reloads = -1;
        const auto result = openDialog(d, [&] {
            // Keyboard focus needs an active window; without this step the focus checks below
            // would fail for reasons unrelated to the dialog.
            QVERIFY(activate(d));
            // Leaves a ticked row behind, so an accidental accept would return a value and be
            // noticed in the result.
            tick(d, 0);
            QWidget *criterion = d.window()->findChild<QWidget *>(control);
            QVERIFY(criterion);
            criterion->setFocus();
            QCOMPARE(QApplication::focusWidget(), criterion);
            // Created after the opening search, so it counts only reloads caused by the key press.
            QSignalSpy opened(d.cdsMain, &DataSet::opened);
            QTest::keyClick(criterion, Qt::Key_Return);
            reloads = int(opened.count());
            open = d.window()->modalResult() == LookupWindow::mrNone;
            movedOn = QApplication::focusWidget() && QApplication::focusWidget() != criterion;
            boxesKept = d.chkAtivos->isChecked() && !d.chkInativos->isChecked();
        });
        QCOMPARE(messages.errors, QStringList());
        QVERIFY(open);
        QVERIFY(movedOn);
        QVERIFY(boxesKept);
        QCOMPARE(reloads, 0);
        QVERIFY(!result.has_value());  // cancelled by the helper, the ticked row not returned
    }

    // The context menu opens where the pointer is, not one title height lower.
    void gridMenuOpensAtThePointer()
    {
        LookupDatabase db;
        Dialog d;
        prepare(d, MultiSql, true, 0);
        QPoint at, expected;
        openDialog(d, [&] {
            QVERIFY(activate(d));
            const QPoint pointer(60, 15);
            expected = d.grid->viewport()->mapToGlobal(pointer);
            at = gridMenuAt(d, d.grid, pointer);
        });
        QCOMPARE(at, expected);
    }

    // Widths are fitted when the dialog opens; a search or a box click keeps a width the user
    // set, and the next opening fits again.
    void columnWidthsFittedOncePerOpening()
    {
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        const QString sql = QStringLiteral("SELECT CODIGO, NOME, GRUPO, CODIGO * 10 AS DEZ, ATIVO FROM PRODUTO");
        prepare(d, sql, false);
        int fitted = -1, afterBox = -1, afterSearch = -1, refitted = -2;
        openDialog(d, [&] {
            QHeaderView *titles = d.grid->horizontalHeader();
            QCOMPARE(titles->sectionResizeMode(2), QHeaderView::Interactive);
            fitted = titles->sectionSize(2);
            titles->resizeSection(2, fitted + 77);
            d.chkInativos->setChecked(true);
            afterBox = titles->sectionSize(2);
            d.Word_Search->setText(QStringLiteral("a"));
            search(d);
            afterSearch = titles->sectionSize(2);
        });
        prepare(d, sql, false);
        openDialog(d, [&] { refitted = d.grid->horizontalHeader()->sectionSize(2); });
        QCOMPARE(messages.errors, QStringList());
        QVERIFY(fitted > 0);
        QCOMPARE(afterBox, fitted + 77);
        QCOMPARE(afterSearch, fitted + 77);
        QCOMPARE(refitted, fitted);
    }

    // Default positions that choose no field or operator: as in the single-selection dialog,
    // the opening's search says what is missing (once) and runs nothing, so the grid stays
    // empty and OK returns no row, even when the statement has a single row. Once the user
    // chooses a field and an operator, a search that finds one row accepts it.
    void noCriterionChosen_data()
    {
        QTest::addColumn<int>("defaultField");
        QTest::addColumn<int>("defaultOperator");
        QTest::addColumn<QString>("message");
        QTest::newRow("no operator") << 2 << 0
                                     << "Escolha o operador da pesquisa (por exemplo, \"Contendo\") antes de localizar.";
        QTest::newRow("no field") << 7 << 3 << "Escolha o campo da pesquisa antes de localizar.";
    }
    void noCriterionChosen()
    {
        QFETCH(int, defaultField);
        QFETCH(int, defaultOperator);
        QFETCH(QString, message);
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        const QString oneRow = FlagSql + QStringLiteral(" WHERE CODIGO = 1");
        auto prepareOpening = [&] {
            prepare(d, oneRow, false);
            d.parametrosPesquisa.DefaultField = defaultField;
            d.parametrosPesquisa.DefaultOperator = defaultOperator;
        };
        prepareOpening();
        QStringList openingBoxes, listed, afterUserSearch, afterBox;
        bool stillOpen = false;
        const auto accepted = openDialog(d, [&] {
            openingBoxes = messages.boxes;
            listed = column(d, QStringLiteral("CODIGO"));
            stillOpen = d.window()->modalResult() == LookupWindow::mrNone;
            search(d);
            d.chkInativos->setChecked(true);
            afterUserSearch = column(d, QStringLiteral("CODIGO"));
            afterBox = messages.boxes;
            d.B_OK->click();
        });
        QCOMPARE(openingBoxes, QStringList{message});
        QCOMPARE(listed, QStringList());
        QVERIFY(stillOpen);
        // A search the user asks for, a box click included, says what is missing and runs nothing.
        QCOMPARE(afterBox, QStringList({message, message, message}));
        QCOMPARE(afterUserSearch, QStringList());
        QCOMPARE(described(accepted), QString("0 []"));
        QCOMPARE(messages.errors, QStringList());

        // The user chooses the field and operator: the one row found is accepted at once.
        prepareOpening();
        d.Word_Search->setText(QString());
        const auto chosen = openDialog(d, [&] {
            d.fieldList->setCurrentIndex(0);
            d.operatorList->setCurrentIndex(2);  // "Contendo"
            search(d);
        });
        QCOMPARE(described(chosen), QString("1 [1]"));
        QCOMPARE(messages.errors, QStringList());
    }

    // Each opening starts from the caller's settings: more columns show, the boxes are reset,
    // the parameters go back to defaults on cancel, ResultField and the search text stay.
    void secondOpening()
    {
        LookupDatabase db;
        ShownMessages messages;
        Dialog d;
        prepare(d, QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"), false, 1);
        openDialog(d, [&] {
            d.chkInativos->setChecked(true);
            d.Word_Search->setText(QStringLiteral("a"));
        });
        QVERIFY(atDefaults(d.parametrosPesquisa));
        QCOMPARE(d.ResultField, 1);

        prepare(d, QStringLiteral("SELECT CODIGO, NOME, GRUPO, CODIGO * 10 AS DEZ, ATIVO FROM PRODUTO"), false, 1,
                QStringLiteral("ATIVO"));
        QStringList fields;
        bool boxesReset = false, fitted = false;
        QString text;
        openDialog(d, [&] {
            fields = shownFields(d);
            boxesReset = d.chkAtivos->isChecked() && !d.chkInativos->isChecked();
            fitted = d.grid->horizontalHeader()->sectionResizeMode(1) == QHeaderView::Interactive && d.grid->columnWidth(1) >= 50;
            text = d.Word_Search->text();
        });
        QCOMPARE(messages.errors, QStringList());
        QCOMPARE(fields, QStringList({"CODIGO", "NOME", "GRUPO", "DEZ"}));
        QVERIFY(boxesReset);
        QVERIFY(fitted);
        QCOMPARE(text, QStringLiteral("a"));
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the slots. The moc include
// follows because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestPesquisaGlobal7Report)
#include "tst_pesquisaglobal7report.moc"
