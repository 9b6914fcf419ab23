// r101-host: a small host application for the R101 module. It loads libr101.so at run time,
// hands it the connection settings and calls its entry points as the plant's host does.
//
//   r101-host [--library PATH] --settings FILE                 the host window
//   r101-host ... --pdf FILE --line ID --date DD/MM/YYYY        report R101 to a PDF, no window
//   r101-host ... --xlsx FILE --line ID --date DD/MM/YYYY       report R101 to an XLSX workbook
//   r101-host ... --period FIRST LAST --pdf|--xlsx FILE --line ID   report R101 over a period
//   r101-host ... --archive DIR --from DD/MM/YYYY --to DD/MM/YYYY [--line ID|all] [--xlsx]
//                                                               every day's report, with a manifest
//   r101-host ... --check [--line ID] [--date DD/MM/YYYY]       the preflight of a plant's database:
//                                                               one line per check, exit status 0
//                                                               only when none failed
//   r101-host ... --run connect,company=2,modeless,set=cxDateEditDataAbate:15/12/2026,press=B_Visualiza
//                 --screenshot FILE [--after MS]
//                                                               scripted steps, then a picture
//                                                               of every window, then exit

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
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

QByteArray readSettings(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo de configurações %1.").arg(path).toStdString());
    return f.readAll();
}

// Saves every visible top-level window, the host's first, side by side in one picture.
void saveScreenshot(const QString &path)
{
    QList<QPixmap> shots;
    int width = 0, height = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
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
// looks only in the window of that name (the preview's "&Imprime", not the form's).
void pressButton(const QString &path)
{
    const QString window = path.contains(QLatin1Char('/')) ? path.section(QLatin1Char('/'), 0, 0) : QString();
    const QString name = path.section(QLatin1Char('/'), -1);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!window.isEmpty() && top->objectName() != window)
            continue;
        for (QAbstractButton *button : top->findChildren<QAbstractButton *>(name)) {
            if (button->isVisible()) {
                button->click();
                return;
            }
        }
    }
    std::fprintf(stderr, "r101-host: nenhum botão visível com o nome %s\n", qPrintable(name));
}

// Sets a control of any visible window by its name, as a user would: a list chooses the item
// with that text, a text box (or the text box inside the named control) takes the text and is
// left, which is when the module reads it.
void setControl(const QString &name, const QString &value)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        for (QWidget *w : top->findChildren<QWidget *>(name)) {
            if (!w->isVisible())
                continue;
            if (auto *list = qobject_cast<QComboBox *>(w)) {
                const int index = list->findText(value);
                if (index < 0)
                    break;
                list->setFocus();
                list->setCurrentIndex(index);
                emit list->activated(index);
                return;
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
                return;
            }
        }
    }
    std::fprintf(stderr, "r101-host: nenhum controle visível com o nome %s aceita \"%s\"\n", qPrintable(name), qPrintable(value));
}

// Runs the first step and, a moment later, the rest: a step that opens a modal window (a press
// of "&Visualiza") does not hold back the steps that act inside that window.
void runSteps(HostWindow *window, QStringList steps)
{
    if (steps.isEmpty())
        return;
    const QString step = steps.takeFirst();
    const int pause = step.startsWith(QLatin1String("wait=")) ? step.mid(5).toInt() : 400;
    QTimer::singleShot(pause, window, [window, steps] { runSteps(window, steps); });
    if (step == QLatin1String("connect"))
        window->connectModule();
    else if (step.startsWith(QLatin1String("company=")))
        window->changeCompany(step.mid(8).toDouble());
    else if (step == QLatin1String("modal"))
        window->openReport(true);
    else if (step == QLatin1String("modeless"))
        window->openReport(false);
    else if (step == QLatin1String("exit"))
        window->exitModule();
    else if (step.startsWith(QLatin1String("press=")))
        pressButton(step.mid(6));
    else if (step.startsWith(QLatin1String("set=")) && step.contains(QLatin1Char(':')))
        setControl(step.mid(4).section(QLatin1Char(':'), 0, 0), step.section(QLatin1Char(':'), 1));
}

enum class Output { Pdf, Xlsx };

int exportFile(ModuleLibrary &module, const QByteArray &settings, Output output, const QString &file, double line,
               const QString &date)
{
    try {
        module.dbSyncXE(settings);
        if (output == Output::Pdf)
            module.exportPdf(line, date.toLatin1(), file.toUtf8());
        else
            module.exportXlsx(line, date.toLatin1(), file.toUtf8());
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
        parser.addOptions({library, settings, pdf, xlsx, check, line, date, run, screenshot, after, period, archive, from, to});
        parser.addPositionalArgument(QStringLiteral("último"), QStringLiteral("Último dia do --period, dd/mm/aaaa."),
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
        QStringLiteral("Linha de produção para --pdf, --xlsx, --check, --period ou --archive (ID ou all)."),
        QStringLiteral("id")};
    const QCommandLineOption date{QStringLiteral("date"),
                                  QStringLiteral("Data do abate para --pdf, --xlsx ou --check, dd/mm/aaaa."),
                                  QStringLiteral("data")};
    const QCommandLineOption run{
        QStringLiteral("run"),
        QStringLiteral("Passos executados ao iniciar, um a cada 0,4 s: connect, company=N, modal, modeless, "
                       "press=BOTÃO, set=CONTROLE:TEXTO, wait=MS, exit."),
        QStringLiteral("passos")};
    const QCommandLineOption screenshot{QStringLiteral("screenshot"), QStringLiteral("Salva uma imagem das janelas e termina."),
                                        QStringLiteral("arquivo")};
    const QCommandLineOption after{QStringLiteral("after"), QStringLiteral("Milissegundos antes da captura de tela."),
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
        QTimer::singleShot(after, &app, [file] {
            saveScreenshot(file);
            std::printf("%s\n", qPrintable(file));
            // Leave any modal loop of the module first.
            while (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
            QApplication::exit(0);
        });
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
        if (const std::optional<int> code = runCommand(module, settings, parser, options))
            return *code;
        return runWindow(app, module, settings, parser, options);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "r101-host: %s\n", e.what());
        return 1;
    }
}
