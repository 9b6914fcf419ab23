// r101-host: a small host application for the R101 module. It loads libr101.so at run time,
// hands it the connection settings and calls its entry points as the plant's host does.
//
//   r101-host [--library PATH] --settings FILE                 the host window
//   r101-host ... --pdf FILE --line ID --date DD/MM/YYYY        report R101 to a PDF, no window
//   r101-host ... --xlsx FILE --line ID --date DD/MM/YYYY       report R101 to an XLSX workbook
//   r101-host ... --period FIRST LAST --pdf|--xlsx FILE --line ID   report R101 over a period
//   r101-host ... --archive DIR --from DD/MM/YYYY --to DD/MM/YYYY [--line ID|all] [--xlsx]
//                                                               every day's report, with a manifest
//   r101-host ... --alerts FIRST LAST --line ID|all [--csv FILE] the control charts' alerts as CSV:
//                                                               exit status 0 without alerts, 3
//                                                               with alerts, 1 on a failure
//   r101-host ... --check [--line ID] [--date DD/MM/YYYY]       the preflight of a plant's database:
//                                                               one line per check, exit status 0
//                                                               only when none failed
//   r101-host ... --run connect,company=2,modeless,set=cxDateEditDataAbate:15/12/2026,press=B_Visualiza
//                 --screenshot FILE [--screenshot-window NAMES] [--after MS]
//                                                               scripted steps, then a picture
//                                                               of every window (or the ones
//                                                               named), then exit; the picture
//                                                               is taken when the steps are done
//                                                               or at MS, whichever comes first,
//                                                               and a failed step ends the script
//                                                               with exit status 1
//
// With no R101_SETTINGS in the environment, the deployment settings are the r101.ini beside the
// settings file when there is one (scripts/run writes both there).

#include "host/HostSettings.h"
#include "host/HostWindow.h"
#include "host/ModuleLibrary.h"
#include "host/NumericOptions.h"
#include "host/PeriodCommands.h"
#include "platform/ui/QtTranslation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// The settings file, which must be a regular file: it is opened without blocking, so a FIFO or a
// device given by mistake is an error at once, not a host that waits for good.
QByteArray readSettings(const QString &path)
{
    auto failure = [&path](const QString &why) {
        return std::runtime_error(
            QStringLiteral("Não foi possível ler o arquivo de configurações %1: %2.").arg(path, why).toStdString());
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw failure(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw failure(QStringLiteral("ele não é um arquivo comum (um FIFO, um dispositivo ou uma pasta)"));
    }
    QFile f;
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw failure(f.errorString());
    }
    return f.readAll();
}

// Whether a window is one of `names`: by object name ("CF_Preview7") or, for Qt's own dialogs
// that have none, by class ("QPrintDialog", "QFileDialog").
bool isNamed(const QWidget *w, const QStringList &names)
{
    return names.contains(w->objectName()) || names.contains(QLatin1String(w->metaObject()->className()));
}

// Saves every visible top-level window, the host's first, side by side in one picture; with
// `windows`, only those of these names (isNamed).
void saveScreenshot(const QString &path, const QStringList &windows)
{
    QList<QPixmap> shots;
    int width = 0, height = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || (!windows.isEmpty() && !isNamed(w, windows)))
            continue;
        const QPixmap p = w->grab();
        shots << p;
        width += p.width() + 10;
        height = qMax(height, p.height());
    }
    QPixmap canvas(qMax(width, 1), qMax(height, 1));
    canvas.fill(Qt::darkGray);
    QPainter painter(&canvas);
    int x = 0;
    for (const QPixmap &p : std::as_const(shots)) {
        painter.drawPixmap(x, 0, p);
        x += p.width() + 10;
    }
    painter.end();
    canvas.save(path);
}

// Presses a visible button of any window by its name, as a user's click would; "WINDOW/NAME"
// looks only in the window of that name or class (the preview's "&Imprime", not the form's). A
// button of Qt's own dialogs, which have no names, is found by its caption ("Imprimir").
bool pressButton(const QString &path)
{
    const QString window = path.contains(QLatin1Char('/')) ? path.section(QLatin1Char('/'), 0, 0) : QString();
    const QString name = path.section(QLatin1Char('/'), -1);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || (!window.isEmpty() && !isNamed(top, {window})))
            continue;
        for (QAbstractButton *button : top->findChildren<QAbstractButton *>()) {
            const bool named = button->objectName() == name || button->text().remove(QLatin1Char('&')) == name;
            if (named && button->isVisible()) {
                button->click();
                return true;
            }
        }
    }
    std::fprintf(stderr, "r101-host: nenhum botão visível com o nome %s\n", qPrintable(name));
    return false;
}

// Sets a control of any visible window by its name, as a user would: a list chooses the item
// with that text, a set of tabs the tab with that caption, a text box (or the text box inside
// the named control) takes the text and is left, which is when the module reads it.
bool setControl(const QString &name, const QString &value)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QWidget *w : top->findChildren<QWidget *>(name)) {
            if (!w->isVisible())
                continue;
            // A view of a window's tabs is chosen by its caption, without its underline mark.
            if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
                for (int i = 0; i < tabs->count(); ++i) {
                    if (tabs->tabText(i).remove(QLatin1Char('&')) == value) {
                        tabs->setCurrentIndex(i);
                        return true;
                    }
                }
                break;
            }
            if (auto *list = qobject_cast<QComboBox *>(w)) {
                const int index = list->findText(value);
                if (index < 0)
                    break;
                list->setFocus();
                list->setCurrentIndex(index);
                emit list->activated(index);
                return true;
            }
            auto *edit = qobject_cast<QLineEdit *>(w);
            if (!edit)
                edit = w->findChild<QLineEdit *>();
            if (edit) {
                // Without a window manager (a test display) no window is activated by itself.
                QApplication::setActiveWindow(edit->window());
                edit->setFocus();
                edit->setText(value);
                // Enter, as the operator ends what they typed.
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
                QApplication::sendEvent(edit, &enter);
                return true;
            }
        }
    }
    std::fprintf(stderr, "r101-host: nenhum controle visível com o nome %s aceita \"%s\"\n", qPrintable(name), qPrintable(value));
    return false;
}

// Whether a scripted step failed: the steps after it are not run, and the host's exit status
// says so.
bool &stepFailed()
{
    static bool failed = false;
    return failed;
}

// Runs once the last step is done (or the script stopped): the picture, when one was asked for.
std::function<void()> &stepsDone()
{
    static std::function<void()> done;
    return done;
}

void finishSteps()
{
    if (const std::function<void()> done = std::exchange(stepsDone(), nullptr))
        done();
}

void failStep(const QString &step)
{
    if (stepFailed())
        return;
    stepFailed() = true;
    std::fprintf(stderr, "r101-host: o passo \"%s\" falhou; os passos seguintes não foram executados.\n", qPrintable(step));
}

// A visible window or control of that name, in any window.
bool visibleNamed(const QString &name)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (isNamed(top, {name}))
            return true;
        for (QWidget *w : top->findChildren<QWidget *>(name)) {
            if (w->isVisible())
                return true;
        }
    }
    return false;
}

void runSteps(HostWindow *window, QStringList steps);

// Polls for a window or control to show, then goes on with the steps; gives up after `limit`
// milliseconds, failing the script.
void waitUntilVisible(HostWindow *window, const QString &name, int limit, const QStringList &steps)
{
    auto *poll = new QTimer(window);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, window, [=] {
        *waited += 100;
        const bool found = visibleNamed(name);
        if (!found && *waited < limit)
            return;
        poll->stop();
        poll->deleteLater();
        if (found) {
            // A moment more, for the window to finish what it shows.
            QTimer::singleShot(400, window, [window, steps] { runSteps(window, steps); });
            return;
        }
        std::fprintf(stderr, "r101-host: \"%s\" não apareceu em %d ms.\n", qPrintable(name), limit);
        failStep(QStringLiteral("until=") + name);
        finishSteps();
    });
    poll->start(100);
}

// Runs the first step and, a moment later, the rest: a step that opens a modal window (a press
// of "&Visualiza") does not hold back the steps that act inside that window. A step that fails
// (a connection refused, a button or control not found) ends the script there: a form opened
// after a failed connection would only show an empty list behind the error.
void runSteps(HostWindow *window, QStringList steps)
{
    if (steps.isEmpty() || stepFailed()) {
        finishSteps();
        return;
    }
    const QString step = steps.takeFirst();
    // "wait=MS" waits until the next step; "until=NAME[:MS]" waits until a window or control of
    // that name is visible (at most MS, 30 s when not given), for steps whose time varies.
    if (step.startsWith(QLatin1String("until="))) {
        const QString name = step.mid(6).section(QLatin1Char(':'), 0, 0);
        const int limit = step.contains(QLatin1Char(':')) ? step.section(QLatin1Char(':'), 1).toInt() : 30000;
        waitUntilVisible(window, name, limit, steps);
        return;
    }
    const int pause = step.startsWith(QLatin1String("wait=")) ? step.mid(5).toInt() : 400;
    QTimer::singleShot(pause, window, [window, steps] { runSteps(window, steps); });
    // A call that fails says so before its message box waits for the user.
    window->failed = [step](const QString &) { failStep(step); };
    bool ok = true;
    if (step == QLatin1String("connect"))
        ok = window->connectModule();
    else if (step.startsWith(QLatin1String("company=")))
        ok = window->changeCompany(step.mid(8).toDouble());
    else if (step == QLatin1String("modal"))
        ok = window->openReport(true);
    else if (step == QLatin1String("modeless"))
        ok = window->openReport(false);
    else if (step == QLatin1String("exit"))
        ok = window->exitModule();
    else if (step.startsWith(QLatin1String("press=")))
        ok = pressButton(step.mid(6));
    else if (step.startsWith(QLatin1String("set=")) && step.contains(QLatin1Char(':')))
        ok = setControl(step.mid(4).section(QLatin1Char(':'), 0, 0), step.section(QLatin1Char(':'), 1));
    if (!ok)
        failStep(step);
}

enum class Output { Pdf, Xlsx };

int exportFile(ModuleLibrary &module, const QByteArray &settings, Output output, const QString &file, double line,
               const QString &date)
{
    try {
        module.dbSyncXE(settings);
        if (output == Output::Pdf)
            module.exportPdf(line, date.toUtf8(), file.toUtf8());
        else
            module.exportXlsx(line, date.toUtf8(), file.toUtf8());
        module.unload();
        std::printf("%s\n", qPrintable(file));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "r101-host: %s\n", e.what());
        return 1;
    }
}

// The preflight's lines on standard output, as they come; the exit status says whether all passed.
int runCheck(ModuleLibrary &module, const QByteArray &settings, double line, const QString &date)
{
    try {
        const int status = module.check(settings, line, date.toUtf8(), [](const char *text) {
            std::printf("%s\n", text);
            std::fflush(stdout);
        });
        module.unload();
        return status == 0 ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "r101-host: %s\n", e.what());
        return 2;
    }
}

// The command line's options, each added to the parser as it is made.
struct HostOptions {
    explicit HostOptions(QCommandLineParser &parser)
    {
        parser.addOptions({library, settings, pdf, xlsx, check, line, date, run, screenshot, screenshotWindow, after, period,
                           archive, from, to, alerts, csv});
        parser.addPositionalArgument(QStringLiteral("último"),
                                     QStringLiteral("Último dia do --period ou do --alerts, dd/mm/aaaa."),
                                     QStringLiteral("[último]"));
    }

    const QCommandLineOption library{QStringLiteral("library"), QStringLiteral("Caminho de libr101.so."),
                                     QStringLiteral("caminho")};
    const QCommandLineOption settings{QStringLiteral("settings"),
                                      QStringLiteral("Arquivo de texto com as configurações de conexão."),
                                      QStringLiteral("arquivo")};
    const QCommandLineOption pdf{QStringLiteral("pdf"), QStringLiteral("Grava o relatório R101 neste arquivo PDF e termina."),
                                 QStringLiteral("arquivo")};
    const QCommandLineOption xlsx{QStringLiteral("xlsx"), QStringLiteral("Grava o relatório R101 nesta planilha XLSX e termina."),
                                  QStringLiteral("arquivo")};
    const QCommandLineOption check{QStringLiteral("check"),
                                   QStringLiteral("Verifica o banco de dados configurado antes da implantação "
                                                  "(somente leitura) e termina: uma linha por verificação.")};
    const QCommandLineOption line{
        QStringLiteral("line"),
        QStringLiteral("Linha de produção para --pdf, --xlsx, --check, --period, --archive ou --alerts (ID ou all)."),
        QStringLiteral("id")};
    const QCommandLineOption date{QStringLiteral("date"),
                                  QStringLiteral("Data do abate para --pdf, --xlsx ou --check, dd/mm/aaaa."),
                                  QStringLiteral("data")};
    const QCommandLineOption run{
        QStringLiteral("run"),
        QStringLiteral("Passos executados ao iniciar, um a cada 0,4 s: connect, company=N, modal, modeless, "
                       "press=BOTÃO, set=CONTROLE:TEXTO, wait=MS, until=NOME[:MS], exit. Um passo que falha "
                       "encerra o roteiro."),
        QStringLiteral("passos")};
    const QCommandLineOption screenshot{QStringLiteral("screenshot"), QStringLiteral("Salva uma imagem das janelas e termina."),
                                        QStringLiteral("arquivo")};
    const QCommandLineOption screenshotWindow{
        QStringLiteral("screenshot-window"),
        QStringLiteral("Só estas janelas na imagem, pelo nome (por exemplo CF_Preview7) ou pela classe "
                       "(QPrintDialog), separadas por vírgula."),
        QStringLiteral("nomes")};
    const QCommandLineOption after{QStringLiteral("after"),
                                   QStringLiteral("Milissegundos antes da captura de tela (com --run: no máximo; a "
                                                  "captura vem ao fim dos passos)."),
                                   QStringLiteral("ms"), QStringLiteral("1500")};
    const QCommandLineOption period{
        QStringLiteral("period"),
        QStringLiteral("Relatório do período de PRIMEIRO a ÚLTIMO dia (dd/mm/aaaa), com --pdf ou --xlsx e --line."),
        QStringLiteral("primeiro")};
    const QCommandLineOption archive{
        QStringLiteral("archive"),
        QStringLiteral("Grava nesta pasta o relatório R101 de cada dia de --from a --to (--line ID ou all; "
                       "--xlsx também as planilhas), com manifest.csv."),
        QStringLiteral("pasta")};
    const QCommandLineOption from{QStringLiteral("from"), QStringLiteral("Primeiro dia do --archive, dd/mm/aaaa."),
                                  QStringLiteral("data")};
    const QCommandLineOption to{QStringLiteral("to"), QStringLiteral("Último dia do --archive, dd/mm/aaaa."),
                                QStringLiteral("data")};
    const QCommandLineOption alerts{
        QStringLiteral("alerts"),
        QStringLiteral("Alertas das cartas de controle de PRIMEIRO a ÚLTIMO dia (dd/mm/aaaa), com --line ID ou all, em CSV "
                       "(--csv ARQUIVO, ou a saída padrão); termina com 0 sem alertas, 3 com alertas, 1 numa falha."),
        QStringLiteral("primeiro")};
    const QCommandLineOption csv{QStringLiteral("csv"), QStringLiteral("Arquivo CSV dos alertas do --alerts."),
                                 QStringLiteral("arquivo")};
};

// The commands that run without the host window (archive, check, a period's or a day's export);
// nothing when the command line asks for the window.
std::optional<int> runCommand(ModuleLibrary &module, const QByteArray &settings, const QCommandLineParser &parser,
                              const HostOptions &o)
{
    if (parser.isSet(o.archive)) {
        if (!parser.isSet(o.from) || !parser.isSet(o.to))
            throw std::runtime_error("--archive precisa de --from e --to.");
        return PeriodCommands::archive(module, settings, parser.value(o.archive), parser.value(o.from), parser.value(o.to),
                                       PeriodCommands::archiveLine(parser.value(o.line)), parser.isSet(o.xlsx));
    }
    if (parser.isSet(o.alerts)) {
        if (parser.positionalArguments().size() != 1)
            throw std::runtime_error("--alerts precisa do primeiro e do último dia: --alerts PRIMEIRO ÚLTIMO.");
        if (!parser.isSet(o.line))
            throw std::runtime_error("--alerts precisa de --line ID ou --line all.");
        if (parser.isSet(o.pdf) || parser.isSet(o.xlsx))
            throw std::runtime_error(
                "--alerts grava CSV: informe --csv ARQUIVO (ou nada, para a saída padrão), não --pdf nem --xlsx.");
        if (parser.isSet(o.csv) && parser.value(o.csv).isEmpty())
            throw std::runtime_error("--csv precisa do nome de um arquivo.");
        return PeriodCommands::alerts(module, settings, parser.value(o.alerts), parser.positionalArguments().constFirst(),
                                      PeriodCommands::archiveLine(parser.value(o.line), QStringLiteral("--alerts")),
                                      parser.value(o.csv));
    }
    if (parser.isSet(o.check)) {
        if (parser.isSet(o.pdf) || parser.isSet(o.xlsx))
            throw std::runtime_error("--check não grava relatórios: informe --check sem --pdf nem --xlsx.");
        const double line = parser.isSet(o.line) ? NumericOptions::lineId(QStringLiteral("--line"), parser.value(o.line)) : 0.0;
        return runCheck(module, settings, line, parser.value(o.date));
    }
    if (parser.isSet(o.pdf) && parser.isSet(o.xlsx))
        throw std::runtime_error("Informe --pdf ou --xlsx, não os dois.");
    const bool pdf = parser.isSet(o.pdf);
    if (parser.isSet(o.period)) {
        if (parser.positionalArguments().size() != 1)
            throw std::runtime_error("--period precisa do primeiro e do último dia: --period PRIMEIRO ÚLTIMO.");
        if (!pdf && !parser.isSet(o.xlsx))
            throw std::runtime_error("--period precisa de --pdf ARQUIVO ou --xlsx ARQUIVO.");
        if (!parser.isSet(o.line))
            throw std::runtime_error("--period precisa de --line.");
        return PeriodCommands::exportPeriod(module, settings, pdf, parser.value(pdf ? o.pdf : o.xlsx),
                                            NumericOptions::lineId(QStringLiteral("--line"), parser.value(o.line)),
                                            parser.value(o.period), parser.positionalArguments().constFirst());
    }
    if (pdf || parser.isSet(o.xlsx)) {
        if (!parser.isSet(o.line) || !parser.isSet(o.date))
            throw std::runtime_error(pdf ? "--pdf precisa de --line e --date." : "--xlsx precisa de --line e --date.");
        return exportFile(module, settings, pdf ? Output::Pdf : Output::Xlsx, parser.value(pdf ? o.pdf : o.xlsx),
                          NumericOptions::lineId(QStringLiteral("--line"), parser.value(o.line)), parser.value(o.date));
    }
    return std::nullopt;
}

// The host window, with the scripted steps and the picture the command line asks for.
int runWindow(QApplication &app, ModuleLibrary &module, const QByteArray &settings, const QCommandLineParser &parser,
              const HostOptions &o)
{
    const int after = NumericOptions::milliseconds(QStringLiteral("--after"), parser.value(o.after));
    NumericOptions::checkSteps(parser.value(o.run).split(QLatin1Char(','), Qt::SkipEmptyParts));
    HostWindow window(&module, settings);
    window.show();
    if (parser.isSet(o.screenshot)) {
        const QString file = parser.value(o.screenshot);
        const QStringList windows = parser.value(o.screenshotWindow).split(QLatin1Char(','), Qt::SkipEmptyParts);
        auto shoot = [file, windows, taken = std::make_shared<bool>(false)] {
            if (std::exchange(*taken, true))
                return;
            saveScreenshot(file, windows);
            std::printf("%s\n", qPrintable(file));
            std::fflush(stdout);
            // Leave any modal loop of the module first.
            while (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            QApplication::exit(stepFailed() ? 1 : 0);
        };
        // At --after milliseconds, or once the scripted steps are done if that is sooner; with
        // steps and no --after, when they are done (two minutes at most).
        QTimer::singleShot(parser.isSet(o.after) || !parser.isSet(o.run) ? after : 120000, &app, shoot);
        if (parser.isSet(o.run))
            stepsDone() = shoot;
    }
    if (parser.isSet(o.run)) {
        const QStringList steps = parser.value(o.run).split(QLatin1Char(','), Qt::SkipEmptyParts);
        QTimer::singleShot(0, &window, [&window, steps] { runSteps(&window, steps); });
    }
    const int code = app.exec();
    window.exitModule();
    module.unload();
    return code;
}

}  // namespace

int main(int argc, char **argv)
{
    // Without a display the host still writes PDFs.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("r101-host"));
    // Qt's own dialogs (print, save) in the operators' language.
    QtTranslation::installPortuguese(&app);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Aplicação hospedeira do módulo de relatórios R101."));
    parser.addHelpOption();
    const HostOptions options(parser);
    parser.process(PeriodCommands::normalizedArguments(app.arguments()));

    try {
        ModuleLibrary module(parser.isSet(options.library) ? parser.value(options.library) : ModuleLibrary::defaultPath());
        if (!parser.isSet(options.settings))
            throw std::runtime_error(
                "Faltam as configurações de conexão: informe --settings ARQUIVO (scripts/run grava um para o banco de demonstração).");
        const QByteArray settings = readSettings(parser.value(options.settings));
        // The deployment settings written beside the settings file, unless R101_SETTINGS names
        // others: loaded with the module, which reads them when it first connects.
        HostSettings::useIniBeside(parser.value(options.settings));
        if (const std::optional<int> code = runCommand(module, settings, parser, options))
            return *code;
        return runWindow(app, module, settings, parser, options);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "r101-host: %s\n", e.what());
        return 1;
    }
}
