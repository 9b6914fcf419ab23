// form-demo: shows a small report parameter form built on TCF_Print_Form7, with two parameter
// edits and a grid of slaughter lots read from a throw-away demo plant database. Enter moves
// from field to field (and from column to column in the grid); "&Visualiza" and "&Imprime"
// go through the form's guard to one handler, which only says which button was pressed.
//
//   form-demo [--screenshot FILE]    with --screenshot: save the form as a PNG and quit

#include "forms/C_Print_Form7.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/Query.h"
#include "platform/plantdb/DemoData.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "platform/ui/AppServices.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

class DemoForm : public TCF_Print_Form7 {
public:
    explicit DemoForm(DataSet *lots)
    {
        setObjectName(QStringLiteral("F_FormDemo"));
        setWindowTitle(QStringLiteral("Demonstração - Parâmetros do Relatório"));
        setClientSize(481, 300);

        Edit_Lote = addField(QStringLiteral("Lote inicial"), QStringLiteral("Edit_Lote"), 50);
        Edit_Observacao = addField(QStringLiteral("Observação"), QStringLiteral("Edit_Observacao"), 77);

        Grid_Lotes = new QTableView(this);
        Grid_Lotes->setObjectName(QStringLiteral("Grid_Lotes"));
        Grid_Lotes->setModel(new DataSetModel(lots, Grid_Lotes));
        Grid_Lotes->setGeometry(8, 106, 465, 186);
        Grid_Lotes->verticalHeader()->hide();
        Grid_Lotes->verticalHeader()->setDefaultSectionSize(Grid_Lotes->fontMetrics().height() + 6);
        Grid_Lotes->setSelectionBehavior(QAbstractItemView::SelectItems);
        Grid_Lotes->setSelectionMode(QAbstractItemView::SingleSelection);
        Grid_Lotes->horizontalHeader()->setStretchLastSection(true);

        setTabOrder(Edit_Lote, Edit_Observacao);
        setTabOrder(Edit_Observacao, Grid_Lotes);

        // Both buttons reach the same handler, which tells them apart by the sender.
        B_Imprime->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    }

    void B_VisualizaClick(QObject *Sender) override
    {
        TCF_Print_Form7::B_VisualizaClick(Sender);
        const QString action = Sender == B_Imprime ? QStringLiteral("Imprimir") : QStringLiteral("Visualizar");
        const QString lote = Edit_Lote->text().isEmpty() ? QStringLiteral("(todos)") : Edit_Lote->text();
        AppServices::messageBox(this, QMessageBox::Information, windowTitle(),
                                QStringLiteral("%1 o relatório a partir do lote %2.").arg(action, lote));
    }

    QLineEdit *Edit_Lote;
    QLineEdit *Edit_Observacao;
    QTableView *Grid_Lotes;

private:
    QLineEdit *addField(const QString &caption, const QString &name, int top)
    {
        auto *label = new QLabel(caption, this);
        label->setGeometry(8, top + 3, 92, 15);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setGeometry(106, top, 150, 21);
        return edit;
    }
};

// The lots of a small demo database, made in a folder that goes away with the program.
void loadLots(const QString &folder, Connection &connection, DataSet &lots)
{
    const QString path = folder + QStringLiteral("/form-demo.db");
    DemoOptions options;
    options.days = 2;
    options.lotsPerDay = 5;
    options.carcassesPerLot = 4;
    DemoData::createFile(path, options);

    connection.setDialectFactory([] { return std::make_unique<EmbeddedDialect>(); });
    connection.setParam(QStringLiteral("Database"), path);
    connection.setParam(QStringLiteral("User_Name"), QString::fromLatin1(DemoData::DemoUser));
    connection.setParam(QStringLiteral("Password"), QString::fromLatin1(DemoData::DemoPassword));
    connection.afterConnect = [](Connection &self) {
        Query role(&self);
        role.setSql({QStringLiteral("SET ROLE %1 IDENTIFIED BY \"%2\"")
                         .arg(QString::fromLatin1(DemoData::RoleName), QString::fromLatin1(DemoData::DemoRolePassword))});
        role.execSql();
    };

    Query query(&connection);
    query.setSql({QStringLiteral("SELECT L.DATA, L.SEQUENCIA LOTE, D.SIGLA DESTINO, D.DESCRICAO"),
                  QStringLiteral("  FROM ZELAN_PEC.LOTE_ABATE L"),
                  QStringLiteral("  JOIN ZELAN_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = L.ID_DESTINO_ABATE"),
                  QStringLiteral(" ORDER BY L.DATA, L.SEQUENCIA")});
    query.open();
    lots.loadFrom(query);
    lots.fieldByName(QStringLiteral("DATA")).displayFormat = QStringLiteral("dd/mm/yyyy");
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QString screenshot;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size()) {
            screenshot = args[++i];
        } else {
            std::fprintf(stderr, "Usage: form-demo [--screenshot FILE]\n");
            return 2;
        }
    }

    try {
        QTemporaryDir folder;
        if (!folder.isValid())
            throw ModuleError(QStringLiteral("No temporary folder could be made for the demo database."));
        Connection connection;
        DataSet lots;
        loadLots(folder.path(), connection, lots);

        std::unique_ptr<DemoForm> form(TCF_Global_Form7::create<DemoForm>(&lots));
        form->show();
        form->Edit_Lote->setFocus();

        if (!screenshot.isEmpty()) {
            int result = 0;
            QTimer::singleShot(500, form.get(), [&] {
                if (!form->grab().save(screenshot, "PNG")) {
                    std::fprintf(stderr, "The screenshot could not be written to %s.\n", qPrintable(screenshot));
                    result = 1;
                }
                app.quit();
            });
            app.exec();
            return result;
        }
        QObject::connect(form.get(), &QDialog::finished, &app, &QApplication::quit);
        return app.exec();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", qPrintable(messageOf(error)));
        return 1;
    }
}
