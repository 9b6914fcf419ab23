#include "forms/C_Print_Form7.h"

#include "forms/U_Preview7.h"
#include "platform/core/Errors.h"
#include "platform/ui/AppServices.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>

namespace {

constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 26;

}  // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget *parent) : TCF_Global_Form7(parent)
{
    setObjectName(QStringLiteral("CF_Print_Form7"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setClientSize(481, 199);
    leadingSeparator->setCaption(QString());

    B_Visualiza =
        makeButton(QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"), QStringLiteral("Exibir o relatório em vídeo"));
    B_Imprime = makeButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"));
    exitDivider = new ToolSeparator(ToolSeparator::Divider, 8);
    exitDivider->setObjectName(QStringLiteral("Template_Separator2"));
    exitDivider->setFixedHeight(kButtonHeight);
    addToolBarControl(exitDivider);
    B_Sair = makeButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));

    // The bindings the descendant inherits; virtual calls, so an override receives them.
    B_Visualiza->OnClick = [this](QObject *sender) { B_VisualizaClick(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };

    Print_PopupMenu = new QMenu(this);
    Print_PopupMenu->setObjectName(QStringLiteral("Print_PopupMenu"));
    Visualiza1 = makeMenuItem(QStringLiteral("Visualiza1"), QStringLiteral("&Visualiza"), QKeySequence(Qt::CTRL | Qt::Key_I));
    Imprime1 = makeMenuItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    menuSeparator = Print_PopupMenu->addSeparator();
    menuSeparator->setObjectName(QStringLiteral("N2"));
    Sair1 = makeMenuItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::CTRL | Qt::Key_F4));
    connect(Visualiza1, &QAction::triggered, this, [this] { AppServices::guarded([this] { Visualiza1Click(Visualiza1); }); });
    connect(Imprime1, &QAction::triggered, this, [this] { AppServices::guarded([this] { Imprime1Click(Imprime1); }); });
    connect(Sair1, &QAction::triggered, this, [this] { AppServices::guarded([this] { Sair1Click(Sair1); }); });

    OnCreate = [this](QObject *sender) { FormCreate(sender); };
}

TCF_Print_Form7::~TCF_Print_Form7()
{
    // The dialog refers to the printer, which goes before the form's children do.
    delete m_printDialog;
}

SpeedButton *TCF_Print_Form7::makeButton(const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new SpeedButton;
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));  // navy
    button->setPalette(palette);
    addToolBarControl(button);
    return button;
}

QAction *TCF_Print_Form7::makeMenuItem(const QString &name, const QString &caption, const QKeySequence &shortcut)
{
    QAction *item = Print_PopupMenu->addAction(caption);
    item->setObjectName(name);
    item->setShortcut(shortcut);
    return item;
}

void TCF_Print_Form7::FormCreate(QObject *Sender)
{
    Q_UNUSED(Sender);
    AppServices::processMessages();
    EventoVisualizaFilho = B_Visualiza->OnClick;
    EventoImprimeFilho = B_Imprime->OnClick;
    B_Visualiza->OnClick = [this](QObject *sender) { DisparaVisualiza(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { DisparaImprime(sender); };
    BotaoClicado = false;
}

void TCF_Print_Form7::DisparaVisualiza(QObject *Sender)
{
    runGuarded(EventoVisualizaFilho, Sender);
}

void TCF_Print_Form7::DisparaImprime(QObject *Sender)
{
    runGuarded(EventoImprimeFilho, Sender);
}

void TCF_Print_Form7::runGuarded(const TNotifyEvent &handler, QObject *Sender)
{
    // The control being edited loses the focus first, so its pending input is complete (its
    // own exit handling has run) before the handler reads the parameters.
    if (QWidget *active = focusWidget(); active && active != this)
        active->clearFocus();
    // A press that arrives while another is handled (the handler let events through) is
    // refused without a word.
    if (BotaoClicado)
        throw SilentAbort();
    // Raised for the handler's run and lowered however it ends, unless the form went during the
    // run (its owner destroyed it while a preview ran modally).
    BotaoClicado = true;
    const auto lower = qScopeGuard([form = QPointer<TCF_Print_Form7>(this)] {
        if (form)
            form->BotaoClicado = false;
    });
    // A copy: the handler is the form's, and the form may go while it runs.
    const TNotifyEvent run = handler;
    if (run)
        run(Sender);
}

void TCF_Print_Form7::B_VisualizaClick(QObject *Sender)
{
    Q_UNUSED(Sender);
}

void TCF_Print_Form7::B_ImprimeClick(QObject *Sender)
{
    Q_UNUSED(Sender);
}

void TCF_Print_Form7::B_SairClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    close();
}

void TCF_Print_Form7::Visualiza1Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    B_Visualiza->Click();
}

void TCF_Print_Form7::Imprime1Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    B_Imprime->Click();
}

void TCF_Print_Form7::Sair1Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    B_Sair->Click();
}

void TCF_Print_Form7::B_ConfiguraClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    printSetupDialog()->exec();
}

void TCF_Print_Form7::ToolButton6Click(QObject *Sender)
{
    Q_UNUSED(Sender);
    close();
}

void TCF_Print_Form7::Preview(QObject *Sender, Report *report)
{
    Q_UNUSED(Sender);
    // No owner: the window lives only for this call.
    TCF_Preview7::showReport(nullptr, report);
}

QPrintDialog *TCF_Print_Form7::printSetupDialog()
{
    if (!m_printDialog) {
        m_printer = std::make_unique<QPrinter>();
        m_printDialog = new QPrintDialog(m_printer.get(), this);
        m_printDialog->setObjectName(QStringLiteral("PrintDialog1"));
        m_printDialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return m_printDialog;
}
