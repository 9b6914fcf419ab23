// The module's start-up runs from the first global constructor of the process, before any global
// of the module's own libraries is constructed: the worst place a loader can stand in the order
// the linker gives the static initialisers. This file is the executable's first object, so its
// global runs before those of every archive linked after it. Whatever the start-up reads must
// already hold its value then (constant-initialised, or a function-local static), or the objects
// it builds carry empty names.

#include "jsonmap/UMapeamentoDadosParaJSON.h"
#include "library/ModuleLifecycle.h"
#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "lookup/LookupGridColumns.h"
#include "platform/core/FormatSettings.h"
#include "session/U_Global_Library.h"

#include <QtTest>

namespace {

struct StartUpFirst {
    StartUpFirst() { ModuleLifecycle::startUp(); }
} s_startUpFirst;

}  // namespace

class TestStartUpOrder : public QObject {
    Q_OBJECT
private slots:
    void theModuleWideObjectsExist()
    {
        QVERIFY(ModuleLifecycle::started());
        QVERIFY(Global_Library);
        QVERIFY(Global_Library->DBXConnection);
        QVERIFY(F_PesquisaGlobal7);
        QVERIFY(F_PesquisaGlobal7Report);
        QCOMPARE(FormatSettings::global().shortDateFormat, QStringLiteral("dd/mm/yyyy"));
        QVERIFY(MapaEscalaAbate() && MapaEscalaAbate()->count() > 0);
        QVERIFY(MapaLadoCarcaca() && MapaLadoCarcaca()->count() > 0);
    }

    void theMultiSelectionColumnsHaveTheirNames()
    {
        const LookupGridColumns *view = F_PesquisaGlobal7Report->gridView;
        QCOMPARE(view->column(0).name, QStringLiteral("grdColunSelecionado"));
        QCOMPARE(view->column(0).fieldName, QStringLiteral("SEL"));
        QVERIFY(view->column(0).checkBox);
        QCOMPARE(view->column(1).name, QStringLiteral("cxGrid1DBTableView1Column2"));
        QCOMPARE(view->position(QStringLiteral("grdAtivo")), view->columnCount() - 1);
    }

    void cleanupTestCase()
    {
        ModuleLifecycle::libExit();
        ModuleLifecycle::unload();
        QVERIFY(!ModuleLifecycle::started());
    }
};

QTEST_MAIN(TestStartUpOrder)
#include "tst_startuporder.moc"
