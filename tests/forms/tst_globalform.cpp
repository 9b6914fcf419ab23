// The base form: Enter moves on exactly like Tab and never reaches the control, in a data grid
// it selects the next column and the grid still gets it, every other key passes; and the two
// provider-flag operations on a data set loaded from the embedded database.

#include "forms/C_Global_Form7.h"
#include "platform/core/Errors.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Query.h"
#include "tests/fixtures/PlantFixture.h"
#include "tests/fixtures/SessionFixture.h"

#include <QLineEdit>
#include <QTableView>
#include <QtTest>

namespace {

// Counts the key presses that reach a widget's own handling.
class KeyCounter : public QObject {
public:
    explicit KeyCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int count(int key) const { return int(m_keys.count(key)); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }

private:
    QList<int> m_keys;
};

// A descendant: two edits, a grid over a data set and a last edit, in that tab order.
class EntryForm : public TCF_Global_Form7 {
public:
    explicit EntryForm(DataSet *data)
    {
        edit1 = addEdit("edit1", 50);
        edit2 = addEdit("edit2", 75);
        grid = new QTableView(this);
        grid->setObjectName("grid");
        grid->setModel(new DataSetModel(data, grid));
        grid->setGeometry(10, 100, 300, 120);
        edit3 = addEdit("edit3", 230);
        setTabOrder(edit1, edit2);
        setTabOrder(edit2, grid);
        setTabOrder(grid, edit3);
    }

    QWidget *byName(const QString &name) const { return findChild<QWidget *>(name); }

    QLineEdit *edit1, *edit2, *edit3;
    QTableView *grid;

private:
    QLineEdit *addEdit(const char *name, int top)
    {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(10, top, 120, 21);
        return edit;
    }
};

void showActive(QWidget &window)
{
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("(none)");
}

const int UWK = int(ProviderFlags(pfInUpdate) | pfInWhere | pfInKey);

}  // namespace

class TestGlobalForm : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<PlantFixture> plant;
    std::unique_ptr<SessionFixture> session;

    // Three fields, two rows, straight from the database.
    std::unique_ptr<DataSet> loadRows()
    {
        Query q(session->connection());
        q.setSql({"SELECT 1 ID, 'um' NOME, 2.5 VALOR FROM DUAL", "UNION ALL SELECT 2, 'dois', 3.5 FROM DUAL"});
        q.open();
        auto data = std::make_unique<DataSet>();
        data->loadFrom(q);
        return data;
    }

    static QList<int> flagsOf(const DataSet &data)
    {
        QList<int> flags;
        for (int i = 0; i < data.fieldCount(); ++i)
            flags << int(data.field(i)->providerFlags);
        return flags;
    }

    static QList<bool> requiredOf(const DataSet &data)
    {
        QList<bool> required;
        for (int i = 0; i < data.fieldCount(); ++i)
            required << data.field(i)->required;
        return required;
    }

private slots:
    void initTestCase()
    {
        plant = std::make_unique<PlantFixture>();
        plant->addCompany();
        plant->close();
        session = std::make_unique<SessionFixture>(*plant);
    }

    void cleanupTestCase()
    {
        session.reset();
        plant.reset();
    }

    void formCarriesItsToolbarStrip()
    {
        TCF_Global_Form7 form;
        showActive(form);
        QCOMPARE(form.windowTitle(), QString("<Inserir um Título>"));
        QCOMPARE(form.size(), QSize(615, 335));
        QCOMPARE(form.Panel_ToolBar->geometry(), QRect(0, 0, 615, 37));
        QCOMPARE(form.Panel_TopToolBar->geometry(), QRect(0, 0, 615, 5));
        QCOMPARE(form.toolBar->geometry(), QRect(0, 5, 615, 30));
        QCOMPARE(form.Bevel_Panel->geometry(), QRect(0, 34, 615, 3));
        QCOMPARE(form.leadingSeparator->geometry(), QRect(0, 0, 4, 26));
        QCOMPARE(form.leadingSeparator->caption(), QString("Template_Separator1"));
        QCOMPARE(form.leadingSpacer->geometry(), QRect(4, 0, 1, 26));
        QCOMPARE(form.Panel_ToolBar->palette().color(QPalette::Window), QColor(Qt::white));
        for (const char *name :
             {"Panel_ToolBar", "Bevel_Panel", "Panel_TopToolBar", "ToolBar1", "Template_Separator1", "Panel_Separator_1"})
            QVERIFY2(form.findChild<QWidget *>(name), name);
    }

    void enterMovesFocusLikeTab_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Return in an edit") << "edit1" << int(Qt::Key_Return) << "edit2";
        QTest::newRow("keypad Enter") << "edit2" << int(Qt::Key_Enter) << "grid";
        QTest::newRow("last control wraps to the first") << "edit3" << int(Qt::Key_Return) << "edit1";
    }

    void enterMovesFocusLikeTab()
    {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, expected);
        auto data = loadRows();
        EntryForm form(data.get());
        showActive(form);
        QWidget *from = form.byName(start);
        KeyCounter counter(from);

        from->setFocus();
        QTest::keyClick(from, Qt::Key_Tab);
        const QString tabTarget = focusName();

        from->setFocus();
        QTest::keyClick(from, Qt::Key(key));
        QCOMPARE(focusName(), expected);
        QCOMPARE(focusName(), tabTarget);
        QCOMPARE(counter.count(key), 0);
        QVERIFY(form.isVisible());
    }

    void enterInAGridSelectsTheNextColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("expected");
        QTest::newRow("first") << 0 << 1;
        QTest::newRow("middle") << 1 << 2;
        QTest::newRow("last wraps to 0") << 2 << 0;
    }

    void enterInAGridSelectsTheNextColumn()
    {
        QFETCH(int, column);
        QFETCH(int, expected);
        auto data = loadRows();
        EntryForm form(data.get());
        showActive(form);
        QCOMPARE(form.grid->model()->columnCount(), 3);
        KeyCounter counter(form.grid);
        form.grid->setFocus();
        form.grid->setCurrentIndex(form.grid->model()->index(1, column));

        QTest::keyClick(form.grid, Qt::Key_Return);
        QCOMPARE(form.grid->currentIndex().column(), expected);
        QCOMPARE(form.grid->currentIndex().row(), 1);
        QCOMPARE(focusName(), QString("grid"));
        QCOMPARE(counter.count(Qt::Key_Return), 1);
    }

    void otherKeysPassUntouched_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::newRow("Tab") << QChar(9);
        QTest::newRow("Esc") << QChar(27);
        QTest::newRow("line feed") << QChar(10);
        QTest::newRow("letter") << QChar('a');
        QTest::newRow("digit") << QChar('7');
    }

    void otherKeysPassUntouched()
    {
        QFETCH(QChar, key);
        auto data = loadRows();
        EntryForm form(data.get());
        showActive(form);
        form.edit1->setFocus();
        QChar typed = key;
        form.FormKeyPress(&form, typed);
        QCOMPARE(typed, key);
        QCOMPARE(focusName(), QString("edit1"));
    }

    void otherKeysReachTheControl()
    {
        auto data = loadRows();
        EntryForm form(data.get());
        showActive(form);
        KeyCounter counter(form.edit1);
        form.edit1->setFocus();
        QTest::keyClicks(form.edit1, "a7");
        QTest::keyClick(form.edit1, Qt::Key_Escape);
        QTest::keyClick(form.edit1, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(form.edit1->text(), QString("a7"));
        QCOMPARE(counter.count(Qt::Key_Escape), 1);
        QCOMPARE(counter.count(Qt::Key_Return), 1);
        QCOMPARE(focusName(), QString("edit1"));
        QVERIFY(form.isVisible());  // Esc does not close a form
    }

    void enterInAnotherWindowIsLeftAlone()
    {
        auto data = loadRows();
        EntryForm form(data.get());
        showActive(form);
        QDialog other;
        auto *edit = new QLineEdit(&other);
        edit->setObjectName("otherEdit");
        auto *next = new QLineEdit(&other);
        next->setObjectName("otherNext");
        showActive(other);
        KeyCounter counter(edit);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(counter.count(Qt::Key_Return), 1);
        QCOMPARE(focusName(), QString("otherEdit"));
    }

    void setFlagKey_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("expected");  // ID, NOME, VALOR
        const int U = pfInUpdate;
        const int valorRest = int(ProviderFlags(pfInKey) | pfHidden);
        QTest::newRow("no keys: pfInWhere goes, nothing is added") << QStringList() << QList<int>{U, U, valorRest};
        QTest::newRow("two keys, any order") << QStringList{"VALOR", "ID"} << QList<int>{UWK, U, UWK};
        QTest::newRow("other letter case is no key") << QStringList{"id", "Nome"} << QList<int>{U, U, valorRest};
        QTest::newRow("unknown names ignored") << QStringList{"NOPE", "NOME", ""} << QList<int>{U, UWK, valorRest};
    }

    void setFlagKey()
    {
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, expected);
        auto data = loadRows();
        // VALOR starts without pfInUpdate and with flags a key field does not keep.
        data->fieldByName("VALOR").providerFlags = ProviderFlags(pfInWhere) | pfInKey | pfHidden;
        data->fieldByName("NOME").required = true;
        TCF_Global_Form7::SetFlagKey(*data, keys);
        QCOMPARE(flagsOf(*data), expected);
        QCOMPARE(requiredOf(*data), (QList<bool>{false, true, false}));
    }

    void setFlagField_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QList<int>>("expected");  // ID, NOME, VALOR
        QTest::addColumn<QList<bool>>("required");
        const int UW = int(ProviderFlags(pfInUpdate) | pfInWhere);
        QTest::newRow("any letter case") << QStringList{"nome"} << int(pfInKey) << QList<int>{UW, pfInKey, UW}
                                         << QList<bool>{true, false, true};
        QTest::newRow("empty flag set") << QStringList{"VALOR", "ID"} << 0 << QList<int>{0, UW, 0}
                                        << QList<bool>{false, true, false};
        QTest::newRow("replaces whatever was there")
            << QStringList{"ID", "Id"} << int(pfHidden) << QList<int>{pfHidden, UW, UW} << QList<bool>{false, true, true};
        QTest::newRow("no names") << QStringList() << UWK << QList<int>{UW, UW, UW} << QList<bool>{true, true, true};
    }

    void setFlagField()
    {
        QFETCH(QStringList, names);
        QFETCH(int, flags);
        QFETCH(QList<int>, expected);
        QFETCH(QList<bool>, required);
        auto data = loadRows();
        for (int i = 0; i < data->fieldCount(); ++i)
            data->field(i)->required = true;
        TCF_Global_Form7::SetFlagField(*data, names, ProviderFlags::fromInt(flags));
        QCOMPARE(flagsOf(*data), expected);
        QCOMPARE(requiredOf(*data), required);
    }

    void setFlagFieldStopsAtAnUnknownName()
    {
        auto data = loadRows();
        for (int i = 0; i < data->fieldCount(); ++i)
            data->field(i)->required = true;
        const QList<int> before = flagsOf(*data);
        try {
            TCF_Global_Form7::SetFlagField(*data, {"ID", "NOPE", "VALOR"}, pfInKey);
            QFAIL("an unknown field name was accepted");
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), QString("Field 'NOPE' not found"));
        }
        QCOMPARE(flagsOf(*data), (QList<int>{pfInKey, before.at(1), before.at(2)}));
        QCOMPARE(requiredOf(*data), (QList<bool>{false, true, true}));
    }
};

QTEST_MAIN(TestGlobalForm)
#include "tst_globalform.moc"
