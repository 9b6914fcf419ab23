// lookup-demo: connects the module's data module to a plant database file the way the host does
// and opens the two lookup dialogs on it: the single-selection dialog over the production lines
// (with the search bar, ordered by description), then the multi-selection dialog over the
// slaughter destinations (ticks in a check column). What each dialog returns is printed.
//
//   lookup-demo DATABASE [--user NAME] [--company CODE] [--screenshot PREFIX]
//
// The user's password is read from R101_PASSWORD and the database role's password from
// R101_ROLE_PASSWORD (or the deployment INI file); neither is ever printed. With --screenshot
// each dialog is saved as PREFIX-single.png and PREFIX-multi.png once shown, then cancelled.

#include "lookup/C_PesquisaGlobal7.h"
#include "lookup/C_PesquisaGlobal7Report.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/plantdb/EmbeddedDialect.h"
#include "platform/ui/AppServices.h"
#include "session/ConnectionSettingsText.h"
#include "session/U_Global_Library.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

const char Usage[] = "Usage: lookup-demo DATABASE [--user NAME] [--company CODE] [--screenshot PREFIX]\n"
                     "  the password comes from R101_PASSWORD, the role password from R101_ROLE_PASSWORD\n";

class UsageError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

struct Options {
    QString database;
    QString user = QStringLiteral("R101");
    QString company = QStringLiteral("1");
    QString screenshot;
};

Options readOptions(const QStringList &args)
{
    Options o;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--user") && hasValue)
            o.user = args[++i];
        else if (a == QLatin1String("--company") && hasValue)
            o.company = args[++i];
        else if (a == QLatin1String("--screenshot") && hasValue)
            o.screenshot = args[++i];
        else if (!a.startsWith(QLatin1String("--")) && o.database.isEmpty())
            o.database = a;
        else
            throw UsageError(QStringLiteral("The argument \"%1\" is not understood.").arg(a));
    }
    if (o.database.isEmpty())
        throw UsageError(QStringLiteral("No database file was given."));
    return o;
}

// The settings text a host hands to DBSyncXE, applied as DBSyncXE applies it.
void connectLikeTheHost(const Options &o)
{
    const QByteArray password = qgetenv("R101_PASSWORD");
    if (password.isEmpty())
        throw UsageError(QStringLiteral("Set R101_PASSWORD to the database user's password."));
    const QByteArray text =
        QStringLiteral("SERVER NAME=%1\r\nUSER NAME=%2\r\nDEFAULT COMPANY=%3\r\n").arg(o.database, o.user, o.company).toLatin1()
        + "PASSWORD=" + password + "\r\n";
    const ConnectionSettingsText settings = ConnectionSettingsText::parse(text.constData());
    Connection *c = Global_Library->DBXConnection;
    c->setParam(QStringLiteral("Database"), settings.serverName());
    c->setParam(QStringLiteral("User_Name"), settings.userName());
    c->setParam(QStringLiteral("Password"), settings.password());
    c->setParam(QStringLiteral("DEFAULT COMPANY"), settings.defaultCompany());
    c->open();
}

// With a screenshot prefix: once the dialog's loop runs, saves the window and cancels it.
void arrangeScreenshot(LookupDialogBase *dialog, const QString &prefix, const QString &which, int *failures,
                       const std::function<void()> &prepare = {})
{
    if (prefix.isEmpty())
        return;
    QTimer::singleShot(0, dialog, [=] {
        if (prepare)
            prepare();
        QTimer::singleShot(400, dialog, [=] {
            const QString file = QStringLiteral("%1-%2.png").arg(prefix, which);
            if (!dialog->window()->grab().save(file, "PNG")) {
                std::fprintf(stderr, "The screenshot could not be written to %s.\n", qPrintable(file));
                ++*failures;
            } else {
                std::printf("screenshot: %s\n", qPrintable(file));
            }
            dialog->B_CancelaClick();
        });
    });
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    int failures = 0;
    try {
        const Options o = readOptions(app.arguments());
        EmbeddedDialect::registerEngine();
        auto library = std::make_unique<TGlobal_Library>();
        Global_Library = library.get();
        auto single = std::make_unique<TF_PesquisaGlobal7>();
        auto multi = std::make_unique<TF_PesquisaGlobal7Report>();
        F_PesquisaGlobal7 = single.get();
        F_PesquisaGlobal7Report = multi.get();
        connectLikeTheHost(o);

        // Lines: search by description, starting with "Contendo"; the value is the line's id.
        arrangeScreenshot(single.get(), o.screenshot, QStringLiteral("single"), &failures,
                          [&] { single->Word_Search->setText(QStringLiteral("a")); });
        const QVariant line =
            F_PesquisaGlobal7->Open(QStringLiteral("SELECT ID_LINHA_PRODUCAO, DESCRICAO, TIPO_PROCESSO, SIF, LOCAL_PRODUCAO\n"
                                                   "  FROM ZELAN_PCP.LINHA_PRODUCAO"),
                                    1, 2, 3, pgWordSearch, QStringLiteral("DESCRICAO"));
        std::printf("line: %s\n", line.isNull() ? "(none)" : qPrintable(line.toString()));

        // Destinations: tick any number; the values are the abbreviations.
        TParametrosPesquisa &p = F_PesquisaGlobal7Report->parametrosPesquisa;
        p.Sql = QStringLiteral("SELECT 0 AS SEL, ID_DESTINO_ABATE, SIGLA, DESCRICAO, PRIORIDADE\n"
                               "  FROM ZELAN_PEC.DESTINO_ABATE ORDER BY PRIORIDADE, SIGLA");
        p.utilizaMultiplasSelecao = true;
        p.DefaultField = 3;
        F_PesquisaGlobal7Report->ResultField = 1;
        arrangeScreenshot(multi.get(), o.screenshot, QStringLiteral("multi"), &failures, [&] {
            QAbstractItemModel *rows = multi->grid->model();
            for (int r : {0, 2})
                rows->setData(rows->index(r, TF_PesquisaGlobal7Report::SelectionColumn), Qt::Checked, Qt::CheckStateRole);
        });
        const std::optional<QStringList> destinations = F_PesquisaGlobal7Report->Open();
        std::printf("destinations: %s\n", destinations ? qPrintable(destinations->join(QStringLiteral(", "))) : "(none)");

        F_PesquisaGlobal7 = nullptr;
        F_PesquisaGlobal7Report = nullptr;
        single.reset();
        multi.reset();
        Global_Library = nullptr;
    } catch (const UsageError &e) {
        std::fprintf(stderr, "%s\n%s", qPrintable(e.message()), Usage);
        return 2;
    } catch (const ModuleError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return failures ? 1 : 0;
}
