// The single-selection lookup dialog on a real (offscreen) window over a fixture database: the
// statement it builds, the search with every operator and case option, the row-count rule, the
// results of Open, ROWID hiding, the list-only style, failures and keys, and hostile input.

#include "lookup/C_PesquisaGlobal7.h"
#include "platform/core/Errors.h"
#include "platform/data/DataSetModel.h"
#include "session/U_Global_Library.h"
#include "tests/lookup/LookupTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

const QString ProductSql = QStringLiteral("SELECT ROWID, CODIGO, NOME, GRUPO FROM PRODUTO");
const QString Where = QStringLiteral("/* Clausula WHERE */");
const QString OrderBy = QStringLiteral("/* Clausula ORDER BY */");

QStringList wrappedProducts()
{
    return {QStringLiteral("SELECT * FROM ("), ProductSql, QStringLiteral(")"), Where};
}

// Sets the search bar as the user would.
void fillSearch(TF_PesquisaGlobal7 &d, const QString &field, const QString &op, QRadioButton *option, const QString &text)
{
    d.fieldList->setCurrentIndex(d.fieldList->findText(field));
    d.operatorList->setCurrentIndex(d.operatorList->findText(op));
    option->setChecked(true);
    d.Word_Search->setText(text);
}

QRadioButton *radio(TF_PesquisaGlobal7 &d, const QString &name)
{
    return d.window()->findChild<QRadioButton *>(name);
}

int visibleColumnOf(TF_PesquisaGlobal7 &d, const QString &field)
{
    return d.gridModel->columnOfField(d.cdsMain->fieldByName(field).index());
}

}  // namespace

class TestPesquisaGlobal7 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Nothing is built before the first Open: the object can exist without a GUI.
    void noWidgetsBeforeFirstOpen()
    {
        TF_PesquisaGlobal7 d;
        QVERIFY(!d.window());
        QVERIFY(!d.B_OK && !d.grid && !d.Word_Search && !d.gridMenu);
        QCOMPARE(d.objectName(), QStringLiteral("F_PesquisaGlobal7"));
        QVERIFY(d.gridModel && d.cdsMain);
    }

    // LibExit (the dialog deleted) or the owner's destruction inside Open's modal loop: Open
    // ends as a cancel and touches nothing of the dialog afterwards (the sanitizer build
    // checks the "nothing").
    void destroyedInsideOpen_data()
    {
        QTest::addColumn<bool>("ownerGoes");
        QTest::newRow("the dialog itself") << false;
        QTest::newRow("its owner") << true;
    }
    void destroyedInsideOpen()
    {
        QFETCH(bool, ownerGoes);
        LookupDatabase db;
        auto *owner = new QObject;
        auto *d = new TF_PesquisaGlobal7(owner);
        const QPointer<TF_PesquisaGlobal7> alive(d);
        QVariant result = QStringLiteral("not set");
        const bool destroyed = destroyWhileOpen(d, ownerGoes ? owner : static_cast<QObject *>(d),
                                                [&] { result = d->Open(ProductSql, 2, 3, 3, pgWordSearch, QString()); });
        QVERIFY(destroyed);
        QVERIFY(!alive);
        QVERIFY(result.isNull());
        if (!ownerGoes)
            delete owner;
        QVERIFY(db.unchanged());
    }

    void statementText_data()
    {
        QTest::addColumn<QString>("orderField");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<QStringList>("tail");  // the lines after the WHERE marker
        QTest::addColumn<QString>("firstCode");
        const QString whereLine = QStringLiteral("WHERE Upper(\"NOME\") LIKE CAST(:VALOR_PESQUISA AS VARCHAR2(4000))");
        QTest::newRow("open") << "" << QStringList{} << QStringList{OrderBy} << "1";
        QTest::newRow("open with order") << " NOME " << QStringList{} << QStringList{OrderBy, "ORDER BY \"NOME\""} << "2";
        QTest::newRow("search") << "" << QStringList{"search"} << QStringList{whereLine, OrderBy} << "1";
        QTest::newRow("search twice") << "" << QStringList{"search", "search"} << QStringList{whereLine, OrderBy} << "1";
        // Product 4 has no group: as on Oracle it sorts after "Aves", so product 5 is first.
        QTest::newRow("title click") << "" << QStringList{"title:GRUPO"} << QStringList{OrderBy, "ORDER BY \"GRUPO\""} << "5";
        QTest::newRow("search keeps the order of Open")
            << "CODIGO" << QStringList{"search"} << QStringList{whereLine, OrderBy, "ORDER BY \"CODIGO\""} << "1";
        QTest::newRow("title click keeps the search")
            << "" << QStringList{"search", "title:NOME"} << QStringList{whereLine, OrderBy, "ORDER BY \"NOME\""} << "2";
        QTest::newRow("search keeps the title order")
            << "" << QStringList{"title:GRUPO", "search"} << QStringList{whereLine, OrderBy, "ORDER BY \"GRUPO\""} << "5";
        QTest::newRow("title click replaces the order")
            << "CODIGO" << QStringList{"title:NOME"} << QStringList{OrderBy, "ORDER BY \"NOME\""} << "2";
    }
    // Statement lines, and the first row the grid then shows. The search ("Contendo" "a", upper
    // case) finds several rows, so the dialog stays open.
    void statementText()
    {
        QFETCH(QString, orderField);
        QFETCH(QStringList, actions);
        QFETCH(QStringList, tail);
        QFETCH(QString, firstCode);
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        QStringList lines;
        QString first;
        const bool ran = whileOpen(
            d,
            [&] {
                fillSearch(d, QStringLiteral("NOME"), QStringLiteral("Contendo"), d.RadioMaiuscula, QStringLiteral("a"));
                for (const QString &action : actions) {
                    if (action == QLatin1String("search"))
                        search(d);
                    else
                        emit d.grid->horizontalHeader()->sectionClicked(visibleColumnOf(d, action.mid(6)));
                }
                lines = d.query.sql();
                first = d.cdsMain->fieldByName(QStringLiteral("CODIGO")).asString();
            },
            [&] { d.Open(ProductSql, 2, 3, 3, pgWordSearch, orderField); });
        QVERIFY(ran);
        QCOMPARE(shown.errors, QStringList());
        QCOMPARE(lines, wrappedProducts() + tail);
        QCOMPARE(first, firstCode);
        // Every Open starts from a fresh statement, dropping the order of title clicks.
        whileOpen(
            d, [&] { lines = d.query.sql(); }, [&] { d.Open(ProductSql, 2, 3, 3, pgWordSearch, QString()); });
        QCOMPARE(lines, wrappedProducts() << OrderBy);
    }

    void operatorsAndCaseOptions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        const QString up = QStringLiteral("RadioMaiuscula"), low = QStringLiteral("RadioMinuscula"),
                      same = QStringLiteral("RadioIdentico");
        QTest::newRow("Contendo upper") << "NOME"
                                        << "Contendo" << up << "silva" << QStringList{"1"};
        QTest::newRow("Iniciado upper") << "NOME"
                                        << "Iniciado" << up << "jo" << QStringList{"1", "2"};
        QTest::newRow("Finalizado upper") << "NOME"
                                          << "Finalizado" << up << "ramos" << QStringList{"5"};
        QTest::newRow("upper keeps typed accents lower: not found") << "NOME"
                                                                    << "Contendo" << up << "joão" << QStringList{};
        QTest::newRow("upper with accents typed upper") << "NOME"
                                                        << "Contendo" << up << "JOÃO" << QStringList{"1"};
        QTest::newRow("upper: database raises accents") << "NOME"
                                                        << "Iniciado" << up << "ÂNGELA" << QStringList{"5"};
        QTest::newRow("lower") << "NOME"
                               << "Contendo" << low << "SILVA" << QStringList{"1"};
        QTest::newRow("lower keeps typed accents upper: not found") << "NOME"
                                                                    << "Iniciado" << low << "ÂNGELA" << QStringList{};
        QTest::newRow("identical matches case") << "NOME"
                                                << "Contendo" << same << "Silva" << QStringList{"1"};
        QTest::newRow("identical refuses other case") << "NOME"
                                                      << "Contendo" << same << "silva" << QStringList{};
        QTest::newRow("= trims blanks") << "NOME"
                                        << "=" << same << "  ana paula \t" << QStringList{"4"};
        QTest::newRow("<") << "GRUPO"
                           << "<" << same << "Bovinos" << QStringList{"5", "6"};
        QTest::newRow("<=") << "GRUPO"
                            << "<=" << same << "Bovinos" << QStringList{"1", "2", "5", "6"};
        QTest::newRow(">") << "GRUPO"
                           << ">" << same << "Bovinos" << QStringList{"3"};
        QTest::newRow(">=") << "GRUPO"
                            << ">=" << same << "Bovinos" << QStringList{"1", "2", "3"};
        QTest::newRow("<> leaves NULL out") << "GRUPO"
                                            << "<>" << same << "Aves" << QStringList{"1", "2", "3"};
        QTest::newRow("= on a number column") << "CODIGO"
                                              << "=" << same << "3" << QStringList{"3"};
        QTest::newRow("empty Contendo: every non-null") << "GRUPO"
                                                        << "Contendo" << up << "" << QStringList{"1", "2", "3", "5", "6"};
        QTest::newRow("empty Iniciado: every non-null") << "GRUPO"
                                                        << "Iniciado" << same << "" << QStringList{"1", "2", "3", "5", "6"};
        QTest::newRow("empty Finalizado: every non-null") << "GRUPO"
                                                          << "Finalizado" << low << "" << QStringList{"1", "2", "3", "5", "6"};
        QTest::newRow("empty =: none (empty text is null)") << "GRUPO"
                                                            << "=" << same << "" << QStringList{};
        QTest::newRow("blank-only <>: none") << "GRUPO"
                                             << "<>" << same << "   " << QStringList{};
        QTest::newRow("typed % is a wildcard") << "NOME"
                                               << "Contendo" << same << "a%a" << QStringList{"3", "4", "5"};
        QTest::newRow("typed _ is a wildcard") << "NOME"
                                               << "Iniciado" << same << "J_S" << QStringList{"2"};
    }
    // Each search against the rows; one row found closes the dialog with OK and returns it.
    void operatorsAndCaseOptions()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, option);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        QStringList found;
        bool closedBySearch = false;
        QVariant result;
        whileOpen(
            d,
            [&] {
                fillSearch(d, field, op, radio(d, option), text);
                search(d);
                closedBySearch = d.window()->modalResult() == LookupWindow::mrOk;
                found = column(d, QStringLiteral("CODIGO"));
            },
            [&] { result = d.Open(ProductSql, 2, 3, 3, pgWordSearch, QStringLiteral("CODIGO")); });
        QCOMPARE(shown.errors, QStringList());
        QCOMPARE(found, codes);
        QCOMPARE(closedBySearch, codes.size() == 1);
        if (codes.size() == 1)
            QCOMPARE(result.toString(), codes.first());
        else
            QVERIFY(result.isNull());
    }

    // A comparison on a number or date field binds the value the dialog read with the module's
    // formats; a date compares by days, so a row stamped with a time of day is on its day. A value
    // that is neither is a message, and no statement is sent.
    void typedSearchOnNumbersAndDates_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");  // empty with a message: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("number <") << "CODIGO"
                                  << "<"
                                  << "3" << QStringList{"1", "2"} << "";
        QTest::newRow("number with decimals") << "CODIGO"
                                              << ">="
                                              << "3,5" << QStringList{"4", "1000"} << "";
        QTest::newRow("number with thousands") << "CODIGO"
                                               << "="
                                               << " 1.000 " << QStringList{"1000"} << "";
        QTest::newRow("not a number") << "CODIGO"
                                      << "="
                                      << "três" << QStringList{} << "\"três\" não é um número: o campo CODIGO";
        QTest::newRow("a number in the other notation") << "CODIGO"
                                                        << "<"
                                                        << "3.5" << QStringList{} << "\"3.5\" não é um número";
        QTest::newRow("day =") << "DATA"
                               << "="
                               << "15/12/2026" << QStringList{"1", "2"} << "";
        QTest::newRow("day <") << "DATA"
                               << "<"
                               << "15/12/2026" << QStringList{"4"} << "";
        QTest::newRow("day <=") << "DATA"
                                << "<="
                                << "15/12/2026" << QStringList{"1", "2", "4"} << "";
        QTest::newRow("day >") << "DATA"
                               << ">"
                               << "15/12/2026" << QStringList{"3", "1000"} << "";
        QTest::newRow("day >=") << "DATA"
                                << ">="
                                << "16/12/2026" << QStringList{"3", "1000"} << "";
        QTest::newRow("day <>") << "DATA"
                                << "<>"
                                << "15/12/26" << QStringList{"3", "4", "1000"} << "";
        QTest::newRow("not a date") << "DATA"
                                    << "="
                                    << "amanhã" << QStringList{} << "\"amanhã\" não é uma data: o campo DATA";
        QTest::newRow("a day that does not exist")
            << "DATA"
            << "="
            << "31/02/2026" << QStringList{} << "A data \"31/02/2026\" não existe: o mês 02/2026 tem 28 dias.";
        // Years no plant has: refused before any statement, not sent to fail in the engine.
        QTest::newRow("a negative year")
            << "DATA"
            << "<"
            << "15/11/-2026" << QStringList{}
            << "A data \"15/11/-2026\" está fora das datas aceitas: o ano deve estar entre 1900 e 2999.";
        QTest::newRow("the year 9999") << "DATA"
                                       << ">="
                                       << "31/12/9999" << QStringList{} << "A data \"31/12/9999\" está fora das datas aceitas";
    }
    void typedSearchOnNumbersAndDates()
    {
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        QFETCH(QString, message);
        LookupDatabase db;
        db.plant.exec("CREATE TABLE ENTREGA (CODIGO NUMBER(10), DATA DATE);"
                      "INSERT INTO ENTREGA VALUES (1, '2026-12-15 00:00:00'), (2, '2026-12-15 13:45:00'),"
                      " (3, '2026-12-16 00:00:00'), (4, '2026-12-14 23:59:59'), (1000, '2027-01-01 08:00:00')");
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        QStringList found;
        quint64 sent = 0;
        whileOpen(
            d,
            [&] {
                fillSearch(d, field, op, d.RadioMaiuscula, text);
                const quint64 before = Global_Library->DBXConnection->statementExecutions();
                search(d);
                sent = Global_Library->DBXConnection->statementExecutions() - before;
                found = column(d, QStringLiteral("CODIGO"));
            },
            [&] { d.Open(QStringLiteral("SELECT CODIGO, DATA FROM ENTREGA"), 1, 1, 4, pgWordSearch, QStringLiteral("CODIGO")); });
        QCOMPARE(shown.errors, QStringList());
        if (message.isEmpty()) {
            QCOMPARE(shown.boxes, QStringList());
            QCOMPARE(sent, quint64(1));
            QCOMPARE(found, codes);
        } else {
            QCOMPARE(shown.boxes.size(), 1);
            QVERIFY2(shown.boxes.first().startsWith(message), qPrintable(shown.boxes.first()));
            QCOMPARE(sent, quint64(0));
            QCOMPARE(found.size(), 5);  // the grid keeps what it showed
        }
    }

    // Two or more rows: the first row is current, the search ends silently, and the focus does
    // not move to the grid ("Localizar" item); no row: the focus moves.
    void rowCountRule()
    {
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        int currentAfterMany = -1;
        bool searchBoxKeptFocus = false, gridFocusedAfterNone = false;
        whileOpen(
            d,
            [&] {
                QVERIFY(activate(d));
                d.cdsMain->setRecNo(3);
                fillSearch(d, QStringLiteral("GRUPO"), QStringLiteral("="), d.RadioIdentico, QStringLiteral("Bovinos"));
                d.Word_Search->setFocus();
                d.Localizar1->trigger();
                currentAfterMany = d.cdsMain->recNo();
                searchBoxKeptFocus =
                    QApplication::focusWidget() == d.Word_Search && d.window()->modalResult() == LookupWindow::mrNone;
                d.Word_Search->setText(QStringLiteral("Nada"));
                d.Localizar1->trigger();
                gridFocusedAfterNone = QApplication::focusWidget() == d.grid && d.cdsMain->isEmpty();
            },
            [&] { d.Open(ProductSql, 2, 3, 3, pgWordSearch, QString()); });
        QCOMPARE(shown.errors, QStringList());
        QCOMPARE(currentAfterMany, 0);
        QVERIFY(searchBoxKeptFocus);
        QVERIFY(gridFocusedAfterNone);
    }

    void openResults()
    {
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        QVariant result;

        // OK on the row the user moved to, typed as the field.
        whileOpen(
            d,
            [&] {
                d.grid->setCurrentIndex(d.gridModel->index(2, visibleColumnOf(d, QStringLiteral("NOME"))));
                d.B_OK->click();
            },
            [&] { result = d.Open(ProductSql, 3, 3, 3, pgWordSearch, QString()); });
        QCOMPARE(result.metaType(), QMetaType::fromType<QString>());
        QCOMPARE(result.toString(), QStringLiteral("Maria Araújo"));

        whileOpen(
            d,
            [&] {
                d.grid->setCurrentIndex(d.gridModel->index(1, visibleColumnOf(d, QStringLiteral("NOME"))));
                d.OK1->trigger();
            },
            [&] { result = d.Open(ProductSql, 2, 3, 3, pgWordSearch, QString()); });
        QVERIFY(result.metaType() != QMetaType::fromType<QString>());
        QCOMPARE(result.toInt(), 2);

        // ROWID counts for ResultField.
        whileOpen(
            d, [&] { d.DBGrid1DblClick(); }, [&] { result = d.Open(ProductSql, 1, 3, 3, pgWordSearch, QString()); });
        QCOMPARE(result.toInt(), 1);

        // A null field gives null.
        whileOpen(
            d,
            [&] {
                d.cdsMain->setRecNo(3);
                d.B_OK->click();
            },
            [&] { result = d.Open(ProductSql, 4, 3, 3, pgWordSearch, QString()); });
        QVERIFY(result.isNull());

        // Cancel, the menu's Cancela and closing the window give null.
        for (const auto &close : std::initializer_list<std::function<void()>>{
                 [&] { d.B_Cancela->click(); }, [&] { d.Cancela1->trigger(); }, [&] { d.window()->close(); }}) {
            result = QStringLiteral("not set");
            whileOpen(
                d,
                [&] {
                    d.cdsMain->setRecNo(2);
                    close();
                },
                [&] { result = d.Open(ProductSql, 3, 3, 3, pgWordSearch, QString()); });
            QVERIFY(result.isNull());
            QVERIFY(!d.window()->isVisible());
        }

        // OK on an empty grid gives null.
        result = QStringLiteral("not set");
        whileOpen(
            d, [&] { d.B_OK->click(); },
            [&] {
                result = d.Open(QStringLiteral("SELECT CODIGO FROM PRODUTO WHERE CODIGO > 99"), 1, 1, 3, pgWordSearch, QString());
            });
        QVERIFY(result.isNull());
        QCOMPARE(shown.errors, QStringList());
        QVERIFY(!d.cdsMain->active());
    }

    // ROWID is hidden in the grid and left out of the field list; the default positions count it.
    void rowIdHiddenButCounted()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 d;
        QStringList offered;
        QString field, op;
        bool rowIdHidden = false, othersShown = false;
        whileOpen(
            d,
            [&] {
                for (int i = 0; i < d.fieldList->count(); ++i)
                    offered << d.fieldList->itemText(i);
                field = d.fieldList->currentText();
                op = d.operatorList->currentText();
                rowIdHidden = d.grid->isColumnHidden(visibleColumnOf(d, QStringLiteral("ROWID")));
                othersShown = !d.grid->isColumnHidden(visibleColumnOf(d, QStringLiteral("CODIGO")))
                    && !d.grid->isColumnHidden(visibleColumnOf(d, QStringLiteral("NOME")));
                // Still hidden after a reload.
                emit d.grid->horizontalHeader()->sectionClicked(visibleColumnOf(d, QStringLiteral("NOME")));
                rowIdHidden = rowIdHidden && d.grid->isColumnHidden(visibleColumnOf(d, QStringLiteral("ROWID")));
            },
            [&] { d.Open(QStringLiteral("SELECT CODIGO, ROWID, NOME, GRUPO FROM PRODUTO"), 1, 3, 4, pgWordSearch, QString()); });
        QCOMPARE(offered, QStringList({"CODIGO", "NOME", "GRUPO"}));
        QCOMPARE(field, QStringLiteral("NOME"));
        QCOMPARE(op, QStringLiteral("="));
        QVERIFY(rowIdHidden);
        QVERIFY(othersShown);

        // Defaults outside the lists, or on ROWID itself, select nothing.
        int fieldIndex = 0, opIndex = 0;
        whileOpen(
            d,
            [&] {
                fieldIndex = d.fieldList->currentIndex();
                opIndex = d.operatorList->currentIndex();
            },
            [&] { d.Open(QStringLiteral("SELECT CODIGO, ROWID, NOME FROM PRODUTO"), 1, 2, 10, pgWordSearch, QString()); });
        QCOMPARE(fieldIndex, -1);
        QCOMPARE(opIndex, -1);
    }

    void listOnlyStyle()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 d;
        bool barHidden = false, gridFocused = false;
        int opened = -1;
        QVariant result;
        whileOpen(
            d,
            [&] {
                QVERIFY(activate(d));
                barHidden = d.searchBar->isHidden() && d.B_Localiza->isHidden() && !d.Pesquisar1->isEnabled() && d.Tag == 0;
                gridFocused = QApplication::focusWidget() == d.grid;
                QSignalSpy reloads(d.cdsMain, &DataSet::opened);
                QTest::keyClick(d.grid, Qt::Key_F3);
                opened = int(reloads.count());
                QTest::keyClick(d.grid, Qt::Key_Down);
                QTest::keyClick(d.grid, Qt::Key_Return);
            },
            [&] { result = d.Open(ProductSql, 2, 3, 3, pgSingle, QString()); });
        QVERIFY(barHidden);
        QVERIFY(gridFocused);
        QCOMPARE(opened, 0);
        QCOMPARE(result.toInt(), 2);

        // The next word-search opening shows the bar again and focuses the search box with its
        // text (kept from before) selected.
        bool searchFocused = false;
        whileOpen(
            d,
            [&] {
                QVERIFY(activate(d));
                searchFocused = !d.searchBar->isHidden() && d.Pesquisar1->isEnabled()
                    && QApplication::focusWidget() == d.Word_Search && d.Word_Search->selectedText() == QStringLiteral("kept");
            },
            [&] {
                d.Word_Search->setText(QStringLiteral("kept"));
                d.Open(ProductSql, 2, 3, 3, pgWordSearch, QString());
            });
        QVERIFY(searchFocused);
    }

    // Keys while the dialog is active: Enter in the search box searches once and then moves to
    // the grid; F3 searches from anywhere; Enter elsewhere is OK; Esc is Cancela.
    void keys()
    {
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        int enterSearches = -1, f3Searches = -1;
        bool gridFocused = false;
        QVariant result;
        whileOpen(
            d,
            [&] {
                QVERIFY(activate(d));
                fillSearch(d, QStringLiteral("NOME"), QStringLiteral("Contendo"), d.RadioIdentico, QStringLiteral("xyz"));
                QVERIFY(d.B_Localiza->isEnabled());
                QSignalSpy reloads(d.cdsMain, &DataSet::opened);
                d.Word_Search->setFocus();
                QTest::keyClick(d.Word_Search, Qt::Key_Return);
                enterSearches = int(reloads.count());
                gridFocused = QApplication::focusWidget() == d.grid;
                reloads.clear();
                d.Word_Search->setText(QStringLiteral("o"));
                QTest::keyClick(d.grid, Qt::Key_F3);
                f3Searches = int(reloads.count());
                d.cdsMain->setRecNo(0);
                QTest::keyClick(d.grid, Qt::Key_Enter);
            },
            [&] { result = d.Open(ProductSql, 3, 3, 3, pgWordSearch, QString()); });
        QCOMPARE(shown.errors, QStringList());
        QCOMPARE(enterSearches, 1);
        QVERIFY(gridFocused);
        QCOMPARE(f3Searches, 1);
        QCOMPARE(result.toString(), QStringLiteral("João Silva"));

        result = QStringLiteral("not set");
        whileOpen(
            d,
            [&] {
                QVERIFY(activate(d));
                QTest::keyClick(d.Word_Search, Qt::Key_Escape);
            },
            [&] { result = d.Open(ProductSql, 3, 3, 3, pgWordSearch, QString()); });
        QVERIFY(result.isNull());
    }

    // Enter on a search criterion moves on to the next control: it neither searches nor
    // accepts whatever row happens to be current.
    void enterOnCriteriaMovesOn_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("field list") << "ComboBox1";
        QTest::newRow("operator list") << "ComboBox2";
        QTest::newRow("case option") << "RadioMaiuscula";
        QTest::newRow("other case option") << "RadioIdentico";
    }
    void enterOnCriteriaMovesOn()
    {
        QFETCH(QString, control);
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        bool open = false, movedOn = false;
        int reloads = -1;
        QVariant result = QStringLiteral("not set");
        whileOpen(
            d,
            [&] {
                QVERIFY(activate(d));
                QWidget *criterion = d.window()->findChild<QWidget *>(control);
                QVERIFY(criterion);
                criterion->setFocus();
                QCOMPARE(QApplication::focusWidget(), criterion);
                QSignalSpy opened(d.cdsMain, &DataSet::opened);
                QTest::keyClick(criterion, Qt::Key_Return);
                reloads = int(opened.count());
                open = d.window()->modalResult() == LookupWindow::mrNone;
                movedOn = QApplication::focusWidget() && QApplication::focusWidget() != criterion;
            },
            [&] { result = d.Open(ProductSql, 3, 3, 3, pgWordSearch, QString()); });
        QCOMPARE(shown.errors, QStringList());
        QVERIFY(open);
        QVERIFY(movedOn);
        QCOMPARE(reloads, 0);
        QVERIFY(result.isNull());  // cancelled by the helper, never accepted by the key
    }

    // The grid's context menu opens where the pointer is, whatever the titles and the row
    // indicator take of the grid.
    void gridMenuOpensAtThePointer()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 d;
        QPoint at, expected;
        whileOpen(
            d,
            [&] {
                QVERIFY(activate(d));
                const QPoint pointer(40, 12);
                expected = d.grid->viewport()->mapToGlobal(pointer);
                at = gridMenuAt(d, d.grid, pointer);
            },
            [&] { d.Open(ProductSql, 3, 3, 3, pgWordSearch, QString()); });
        QCOMPARE(at, expected);
    }

    // A search with no operator (or no field) chosen says so in a message and runs nothing.
    void searchWithoutACriterion_data()
    {
        QTest::addColumn<int>("defaultField");
        QTest::addColumn<int>("defaultOperator");
        QTest::addColumn<QString>("message");
        QTest::newRow("no operator") << 3 << 10
                                     << "Escolha o operador da pesquisa (por exemplo, \"Contendo\") antes de localizar.";
        QTest::newRow("no field") << 9 << 3 << "Escolha o campo da pesquisa antes de localizar.";
    }
    void searchWithoutACriterion()
    {
        QFETCH(int, defaultField);
        QFETCH(int, defaultOperator);
        QFETCH(QString, message);
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        QStringList lines;
        int reloads = -1;
        bool open = false;
        whileOpen(
            d,
            [&] {
                QSignalSpy opened(d.cdsMain, &DataSet::opened);
                d.Word_Search->setText(QStringLiteral("a"));
                search(d);
                reloads = int(opened.count());
                lines = d.query.sql();
                open = d.window()->modalResult() == LookupWindow::mrNone && d.cdsMain->recordCount() == 6;
            },
            [&] { d.Open(ProductSql, 3, defaultField, defaultOperator, pgWordSearch, QString()); });
        QCOMPARE(shown.errors, QStringList());
        QCOMPARE(shown.boxes, QStringList{message});
        QCOMPARE(reloads, 0);
        QCOMPARE(lines, wrappedProducts() << OrderBy);
        QVERIFY(open);
    }

    void searchButtonFollowsTheText()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 d;
        bool startDisabled = false, enabled = false, disabledAgain = false;
        whileOpen(
            d,
            [&] {
                startDisabled = !d.B_Localiza->isEnabled();
                QTest::keyClicks(d.Word_Search, QStringLiteral("a"));
                enabled = d.B_Localiza->isEnabled();
                QTest::keyClick(d.Word_Search, Qt::Key_Backspace);
                disabledAgain = !d.B_Localiza->isEnabled();
            },
            [&] { d.Open(ProductSql, 3, 3, 3, pgWordSearch, QString()); });
        QVERIFY(startDisabled);
        QVERIFY(enabled);
        QVERIFY(disabledAgain);
    }

    // A failing statement inside Open reaches the caller and the window is never shown.
    void failuresInsideOpen_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("orderField");
        QTest::newRow("refused statement") << "SELECT NADA FROM PRODUTO"
                                           << "";
        QTest::newRow("unknown order column") << QString(ProductSql) << "NADA";
    }
    void failuresInsideOpen()
    {
        QFETCH(QString, sql);
        QFETCH(QString, orderField);
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        bool threw = false;
        const bool shownAtAll = whileOpen(
            d, [] {},
            [&] {
                try {
                    d.Open(sql, 1, 1, 1, pgWordSearch, orderField);
                } catch (const DatabaseError &) {
                    threw = true;
                }
            });
        QVERIFY(threw);
        QVERIFY(!shownAtAll);
        QVERIFY(!d.window()->isVisible());
        QCOMPARE(shown.errors, QStringList());
    }

    // A statement whose result Oracle would not let the dialog wrap is refused with a sentence
    // naming the column, before anything is sent. (Two of one name brought by "*" the embedded
    // engine renames inside the dialog's wrapping; Oracle refuses them with ORA-00918.)
    void namesOracleRefusesAreRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("named");
        QTest::newRow("two columns of one name") << "SELECT CODIGO, NOME, GRUPO NOME FROM PRODUTO"
                                                 << "NOME";
        QTest::newRow("an expression over 30 characters")
            << "SELECT CODIGO, NOME || ' - ' || GRUPO || ' - ' || CODIGO FROM PRODUTO"
            << "NOME||' - '||GRUPO||' - '||CODIGO";
        QTest::newRow("a quotation mark in a name") << "SELECT CODIGO, NOME \"A\"\"B\" FROM PRODUTO"
                                                    << "A\"B";
    }
    void namesOracleRefusesAreRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, named);
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        QString refusal;
        const quint64 before = Global_Library->DBXConnection->statementExecutions();
        const bool shownAtAll = whileOpen(
            d, [] {},
            [&] {
                try {
                    d.Open(sql, 1, 2, 1, pgWordSearch, QString());
                } catch (const ModuleError &e) {
                    refusal = e.message();
                }
            });
        QVERIFY(!shownAtAll);
        QVERIFY2(refusal.contains(named), qPrintable(refusal));
        QCOMPARE(Global_Library->DBXConnection->statementExecutions(), before);
        QVERIFY(!d.cdsMain->active());
    }

    void resultFieldOutsideTheResult()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 d;
        bool threw = false;
        const bool ran = whileOpen(
            d, [&] { d.B_OKClick(); },
            [&] {
                try {
                    d.Open(ProductSql, 5, 3, 3, pgWordSearch, QString());
                } catch (const ModuleError &) {
                    threw = true;
                }
            });
        QVERIFY(ran);
        QVERIFY(threw);
        QVERIFY(!d.window()->isVisible());
        QVERIFY(!d.cdsMain->active());
    }

    // A refused search shows the error, leaves the dialog open with an empty grid and its text in
    // place; the next search rebuilds its line.
    void failureInsideSearch()
    {
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        bool openAndEmpty = false;
        QString failedLine;
        QStringList after;
        QVariant result;
        whileOpen(
            d,
            [&] {
                fillSearch(d, QStringLiteral("NOME"), QStringLiteral("Contendo"), d.RadioMaiuscula, QStringLiteral("silva"));
                d.fieldList->addItem(QStringLiteral("NADA"));  // a column the result lacks
                d.fieldList->setCurrentIndex(d.fieldList->count() - 1);
                search(d);
                openAndEmpty = d.window()->inModalLoop() && d.window()->modalResult() == LookupWindow::mrNone
                    && !d.cdsMain->active() && d.grid->model()->rowCount() == 0;
                failedLine = d.query.sql().value(4);
                d.fieldList->setCurrentIndex(d.fieldList->findText(QStringLiteral("GRUPO")));
                d.operatorList->setCurrentIndex(d.operatorList->findText(QStringLiteral("=")));
                d.Word_Search->setText(QStringLiteral("SUÍNOS"));
                search(d);  // one row: closes with OK
                after = d.query.sql();
            },
            [&] { result = d.Open(ProductSql, 3, 3, 3, pgWordSearch, QString()); });
        QCOMPARE(shown.errors.size(), 1);
        QVERIFY(openAndEmpty);
        QCOMPARE(failedLine, QStringLiteral("WHERE Upper(\"NADA\") LIKE CAST(:VALOR_PESQUISA AS VARCHAR2(4000))"));
        QCOMPARE(after, wrappedProducts() << "WHERE Upper(\"GRUPO\") = CAST(:VALOR_PESQUISA AS VARCHAR2(4000))" << OrderBy);
        QCOMPARE(result.toString(), QStringLiteral("Maria Araújo"));
    }

    // Hostile search texts are bound, never written into the statement; the statement text is
    // the same as for a plain word, and the database is unchanged.
    void hostileSearchTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("quote") << "'" << 0;
        QTest::newRow("always true") << "' OR '1'='1" << 0;
        QTest::newRow("drop table") << "x'; DROP TABLE PRODUTO; --" << 0;
        QTest::newRow("comment out") << "*/ DROP TABLE CANARIO /*" << 0;
        QTest::newRow("marker") << "/* Clausula ORDER BY */" << 0;
        QTest::newRow("placeholder") << ":VALOR_PESQUISA" << 0;
        QTest::newRow("quoted name") << "\"NOME\"" << 0;
        QTest::newRow("percent") << "%" << 6;
        QTest::newRow("underscore") << "_" << 6;
        QTest::newRow("line break") << "a\nb" << 0;
        QTest::newRow("very long") << QString(20000, QLatin1Char('x')) << 0;
    }
    void hostileSearchTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        QStringList lines;
        QString bound;
        int found = -1;
        whileOpen(
            d,
            [&] {
                fillSearch(d, QStringLiteral("NOME"), QStringLiteral("Contendo"), d.RadioIdentico, text);
                search(d);
                lines = d.query.sql();
                bound = d.query.paramByName(QStringLiteral("VALOR_PESQUISA")).value().toString();
                found = d.cdsMain->recordCount();
            },
            [&] { d.Open(ProductSql, 2, 3, 3, pgWordSearch, QString()); });
        QCOMPARE(shown.errors, QStringList());
        // A text longer than any VARCHAR2 is bound as it is.
        const QString param =
            text.size() > 3998 ? QStringLiteral(":VALOR_PESQUISA") : QStringLiteral("CAST(:VALOR_PESQUISA AS VARCHAR2(4000))");
        QCOMPARE(lines, wrappedProducts() << "WHERE \"NOME\" LIKE " + param << OrderBy);
        QCOMPARE(bound, QLatin1Char('%') + text + QLatin1Char('%'));
        QCOMPARE(found, rows);
        QVERIFY(db.unchanged());
    }

    // Order fields are quoted names with quotation marks doubled: a hostile one is one unknown
    // column, and a caller's alias with blanks or marker text works for ordering and searching.
    // (The embedded engine's driver drops quotation marks from result names, so an alias holding
    // one cannot be shown here; the doubling itself is covered without a database.)
    void hostileOrderFields()
    {
        LookupDatabase db;
        ShownMessages shown;
        TF_PesquisaGlobal7 d;
        bool threw = false;
        try {
            d.Open(ProductSql, 1, 1, 1, pgWordSearch, QStringLiteral("NOME\"; DROP TABLE PRODUTO; --"));
        } catch (const DatabaseError &) {
            threw = true;
        }
        QVERIFY(threw);
        QCOMPARE(d.query.sql().last(), QStringLiteral("ORDER BY \"NOME\"\"; DROP TABLE PRODUTO; --\""));
        QVERIFY(db.unchanged());

        const QString sql =
            QStringLiteral("SELECT CODIGO, NOME AS \"Nome Completo\", GRUPO AS \"/* Clausula WHERE */\" FROM PRODUTO");
        QStringList orderedNames, afterSearch, afterTitle, lines;
        whileOpen(
            d,
            [&] {
                orderedNames = column(d, QStringLiteral("Nome Completo"));
                fillSearch(d, QStringLiteral("/* Clausula WHERE */"), QStringLiteral("Iniciado"), d.RadioIdentico,
                           QStringLiteral("B"));
                search(d);
                afterSearch = column(d, QStringLiteral("CODIGO"));
                emit d.grid->horizontalHeader()->sectionClicked(visibleColumnOf(d, QStringLiteral("CODIGO")));
                afterTitle = column(d, QStringLiteral("CODIGO"));
                lines = d.query.sql();
            },
            [&] { d.Open(sql, 1, 3, 3, pgWordSearch, QStringLiteral("Nome Completo")); });
        QCOMPARE(shown.errors, QStringList());
        QCOMPARE(orderedNames.first(), QStringLiteral("JOSÉ SOUZA"));
        QCOMPARE(afterSearch, QStringList({"2", "1"}));
        QCOMPARE(afterTitle, QStringList({"1", "2"}));
        QCOMPARE(lines.mid(3),
                 QStringList({Where, "WHERE \"/* Clausula WHERE */\" LIKE CAST(:VALOR_PESQUISA AS VARCHAR2(4000))", OrderBy,
                              "ORDER BY \"CODIGO\""}));
        QVERIFY(db.unchanged());
    }

    void openWhileOpenIsRefused()
    {
        LookupDatabase db;
        TF_PesquisaGlobal7 d;
        bool refused = false;
        whileOpen(
            d,
            [&] {
                try {
                    d.Open(ProductSql, 1, 1, 1, pgWordSearch, QString());
                } catch (const ModuleError &) {
                    refused = true;
                }
            },
            [&] { d.Open(ProductSql, 1, 1, 1, pgWordSearch, QString()); });
        QVERIFY(refused);
    }
};

QTEST_MAIN(TestPesquisaGlobal7)
#include "tst_pesquisaglobal7.moc"
