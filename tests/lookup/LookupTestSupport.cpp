#include "tests/lookup/LookupTestSupport.h"

#include "lookup/LookupDialogBase.h"
#include "platform/ui/AppServices.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QTimer>

LookupDatabase::LookupDatabase()
{
    plant.exec(QStringLiteral(
        "CREATE TABLE PRODUTO (CODIGO NUMBER(10) NOT NULL, NOME VARCHAR2(60), GRUPO VARCHAR2(20), ATIVO NUMBER(1))"));
    plant.exec(QStringLiteral("INSERT INTO PRODUTO VALUES (1, 'João Silva', 'Bovinos', 1), (2, 'JOSÉ SOUZA', 'Bovinos', 1),"
                              " (3, 'Maria Araújo', 'Suínos', 0), (4, 'ana paula', NULL, 1), (5, 'Ângela Ramos', 'Aves', 0),"
                              " (6, 'Pedro_50%', 'Aves', 1)"));
    plant.exec(QStringLiteral("CREATE TABLE CANARIO (X NUMBER(1))"));
    plant.exec(QStringLiteral("INSERT INTO CANARIO VALUES (1)"));
    session = std::make_unique<SessionFixture>(plant);
}

bool LookupDatabase::unchanged() const
{
    return plant.queryInteger(QStringLiteral("SELECT COUNT(*) FROM PRODUTO")) == 6
        && plant.queryInteger(QStringLiteral("SELECT COUNT(*) FROM CANARIO")) == 1
        && plant.queryInteger(QStringLiteral("SELECT SUM(CODIGO) FROM PRODUTO")) == 21;
}

ShownMessages::ShownMessages()
{
    AppServices::setExceptionDisplay([this](const QString &message) { errors << message; });
    AppServices::setMessageBoxHandler(
        [this](QWidget *, QMessageBox::Icon, const QString &, const QString &text, QMessageBox::StandardButtons) {
            boxes << text;
            return QMessageBox::Ok;
        });
}

ShownMessages::~ShownMessages()
{
    AppServices::setExceptionDisplay(nullptr);
    AppServices::setMessageBoxHandler(nullptr);
}

bool whileOpen(LookupDialogBase &dialog, const std::function<void()> &inside, const std::function<void()> &open)
{
    auto armed = std::make_shared<bool>(true);
    bool ran = false;
    QTimer::singleShot(0, [&dialog, &inside, &ran, armed] {
        if (!*armed)
            return;
        *armed = false;
        LookupWindow *w = dialog.window();
        if (!w || !w->inModalLoop())
            return;
        ran = true;
        try {
            inside();
        } catch (const std::exception &error) {
            QTest::qFail(error.what(), __FILE__, __LINE__);
        }
        if (w->inModalLoop() && w->modalResult() == LookupWindow::mrNone)
            dialog.B_CancelaClick();
    });
    open();
    *armed = false;
    return ran;
}

bool destroyWhileOpen(LookupDialogBase *dialog, QObject *victim, const std::function<void()> &open)
{
    const QPointer<LookupDialogBase> alive(dialog);
    bool destroyed = false;
    // Polled, since the loop starts only after the dialog's first search; stopped by open()'s
    // return whether or not the loop was ever entered.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!alive || !alive->window() || !alive->window()->inModalLoop())
            return;
        poll.stop();
        delete victim;
        destroyed = true;
    });
    poll.start();
    open();
    poll.stop();
    return destroyed;
}

bool activate(LookupDialogBase &dialog)
{
    LookupWindow *w = dialog.window();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    if (!w->isActiveWindow())
        QApplication::setActiveWindow(w);
    return w->isActiveWindow();
}

QPoint gridMenuAt(LookupDialogBase &dialog, QAbstractScrollArea *grid, const QPoint &pos)
{
    QWidget *rows = grid->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, rows->mapToGlobal(pos));
    QApplication::sendEvent(rows, &event);
    QMenu *menu = dialog.gridMenu;
    if (!menu->isVisible())
        return QPoint();
    const QPoint at = menu->pos();
    menu->hide();
    return at;
}

void search(LookupDialogBase &dialog)
{
    AppServices::guarded([&] { dialog.B_LocalizaClick(); });
}

QStringList column(LookupDialogBase &dialog, const QString &field)
{
    QStringList values;
    DataSet *ds = dialog.cdsMain;
    if (!ds->active())
        return values;
    const Field &f = ds->fieldByName(field);
    for (int row = 0; row < ds->recordCount(); ++row)
        values << Field::formatValue(ds->valueAt(row, f.index()), f.dataType(), QString());
    return values;
}
