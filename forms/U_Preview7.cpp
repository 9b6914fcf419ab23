#include "forms/U_Preview7.h"

#include "forms/NumEdit.h"
#include "forms/PreviewKeys.h"
#include "forms/PreviewPageNumber.h"
#include "forms/PreviewZoom.h"
#include "forms/ToolBarParts.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/AppServices.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

TCF_Preview7 *CF_Preview7 = nullptr;

// The key table's view of this window's viewer.
class TCF_Preview7::ViewerKeys : public PreviewKeyTarget {
public:
    explicit ViewerKeys(TCF_Preview7 *form) : m_form(form) {}

    int verticalPosition() const override { return vertical()->value(); }
    void setVerticalPosition(int position) override { vertical()->setValue(position); }
    int verticalBottom() const override { return vertical()->maximum(); }
    int verticalIncrement() const override { return vertical()->singleStep(); }
    int horizontalPosition() const override { return horizontal()->value(); }
    void setHorizontalPosition(int position) override { horizontal()->setValue(position); }
    int horizontalIncrement() const override { return horizontal()->singleStep(); }

    void firstPage() override { m_form->ppViewer1->firstPage(); }
    void priorPage() override { m_form->ppViewer1->priorPage(); }
    void nextPage() override { m_form->ppViewer1->nextPage(); }
    void lastPage() override { m_form->ppViewer1->lastPage(); }
    void goToTypedPage() override { m_form->NumEdit1Exit(m_form->NumEdit1); }

private:
    QScrollBar *vertical() const { return m_form->ppViewer1->verticalScrollBar(); }
    QScrollBar *horizontal() const { return m_form->ppViewer1->horizontalScrollBar(); }

    TCF_Preview7 *m_form;
};

namespace {

template <class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

QFont navyBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    return font;
}

void setNavy(QWidget *widget)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 128));
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    widget->setPalette(palette);
}

// A panel of the tool bar: fixed size, optionally with the lowered inner bevel of a group.
QFrame *panel(QWidget *parent, const char *name, const QRect &geometry, bool lowered)
{
    auto *frame = named(new QFrame(parent), name);
    frame->setGeometry(geometry);
    if (lowered) {
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setLineWidth(1);
    }
    return frame;
}

QLabel *groupCaption(QFrame *group, const char *name, const QString &caption, int top)
{
    auto *label = named(new QLabel(caption, group), name);
    setNavy(label);
    label->adjustSize();
    label->move((group->width() - label->width()) / 2, top);
    return label;
}

SpeedButton *toolButton(QWidget *parent, const char *name, const QString &caption, const QString &hint, int left,
                        QStyle::StandardPixmap picture)
{
    auto *button = named(new SpeedButton(parent), name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFont(navyBold(button));
    setNavy(button);
    button->setIcon(button->style()->standardIcon(picture));
    button->setIconSize(QSize(24, 24));
    button->setGeometry(left, 0, 65, 50);
    return button;
}

SpeedButton *navigationButton(QWidget *parent, const char *name, const QString &hint, int left,
                              QStyle::StandardPixmap picture)
{
    auto *button = named(new SpeedButton(parent), name);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(button->style()->standardIcon(picture));
    button->setIconSize(QSize(16, 16));
    button->setGeometry(left, 20, 25, 25);
    return button;
}

} // namespace

TCF_Preview7::TCF_Preview7(QWidget *owner)
    : QDialog(owner)
    , m_keys(std::make_unique<ViewerKeys>(this))
{
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    // Without an owner it is a window of its own; closing it must not end the host's loop.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    buildToolBar();
    layout->addWidget(ToolBar1);

    ppViewer1 = named(new ReportViewer(this), "ppViewer1");
    ppViewer1->setBackgroundColor(palette().color(QPalette::Dark));
    ppViewer1->setPageColor(palette().color(QPalette::Base));
    ppViewer1->setDeadSpace(30);
    ppViewer1->setZoomSetting(PageViewerState::PageWidth);
    // The keys of the page box page and scroll the viewer; a click on the page, its scroll bars
    // or a thumbnail, or a Tab past the zoom list, must never move the focus into the viewer,
    // where those keys would stop working.
    ppViewer1->setFocusPolicy(Qt::NoFocus);
    for (QWidget *part : ppViewer1->findChildren<QWidget *>())
        part->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(ppViewer1, 1);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFixedHeight(15);
    L_Status = named(new QLabel(QStringLiteral("..."), Panel1), "L_Status");
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    statusFont.setPixelSize(11);
    L_Status->setFont(statusFont);
    QPalette statusPalette = L_Status->palette();
    statusPalette.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(statusPalette);
    L_Status->setGeometry(11, 0, 900, 15);
    layout->addWidget(Panel1);

    buildPopupMenu();
    bindHandlers();

    // The page box is the first control that takes the focus: it gets it when the window
    // activates, and that generates the pages.
    setTabOrder(NumEdit1, AdrockComboBox1);
    NumEdit1->setFocus(Qt::OtherFocusReason);

    resize(941, 658);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TCF_Preview7::~TCF_Preview7()
{
    if (CF_Preview7 == this)
        CF_Preview7 = nullptr;
}

void TCF_Preview7::buildToolBar()
{
    ToolBar1 = named(new QWidget(this), "ToolBar1");
    ToolBar1->setFixedHeight(55);
    auto *edge = new BevelLine(ToolBar1);
    edge->setGeometry(0, 53, 4000, 2);

    B_Sair = toolButton(ToolBar1, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), 0,
                        QStyle::SP_DialogCloseButton);
    B_Imprime = toolButton(ToolBar1, "B_Imprime", QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"), 65,
                           QStyle::SP_FileDialogDetailedView);
    ToolButton7 = named(new ToolSeparator(ToolSeparator::Divider, 8, ToolBar1), "ToolButton7");
    ToolButton7->setGeometry(130, 0, 8, 50);

    Panel4 = panel(ToolBar1, "Panel4", QRect(138, 0, 543, 50), false);

    Panel2 = panel(Panel4, "Panel2", QRect(0, 0, 155, 49), true);
    Label2 = groupCaption(Panel2, "Label2", QStringLiteral("Paginação"), 2);
    SpeedButton3 = navigationButton(Panel2, "SpeedButton3", QStringLiteral("Primeira página"), 7, QStyle::SP_MediaSkipBackward);
    SpeedButton4 = navigationButton(Panel2, "SpeedButton4", QStringLiteral("Página anterior"), 34, QStyle::SP_MediaSeekBackward);
    NumEdit1 = named(new TNumEdit(Panel2), "NumEdit1");
    NumEdit1->setGeometry(61, 19, 34, 24);
    NumEdit1->setAlignment(Qt::AlignCenter);
    NumEdit1->setDecimals(0);
    NumEdit1->setShowSeparator(true);
    QFont pageFont = NumEdit1->font();
    pageFont.setBold(true);
    pageFont.setPixelSize(13);
    NumEdit1->setFont(pageFont);
    NumEdit1->setToolTip(QStringLiteral("Ir para a página ..."));
    NumEdit1->setValue(1);
    SpeedButton5 = navigationButton(Panel2, "SpeedButton5", QStringLiteral("Próxima página"), 98, QStyle::SP_MediaSeekForward);
    SpeedButton6 = navigationButton(Panel2, "SpeedButton6", QStringLiteral("Última página"), 125, QStyle::SP_MediaSkipForward);

    Panel3 = panel(Panel4, "Panel3", QRect(158, 0, 138, 49), true);
    Label3 = groupCaption(Panel3, "Label3", QStringLiteral("Zoom"), 3);
    AdrockComboBox1 = named(new QComboBox(Panel3), "AdrockComboBox1");
    AdrockComboBox1->setEditable(false);
    AdrockComboBox1->addItems(PreviewZoom::items());
    AdrockComboBox1->setToolTip(QStringLiteral("Zoom"));
    // The small dialog font of the old toolkit; the list is at least as wide as designed and as
    // wide as its longest item needs, whatever the style's arrow takes, and its group grows with it.
    QFont listFont = AdrockComboBox1->font();
    listFont.setPixelSize(11);
    AdrockComboBox1->setFont(listFont);
    AdrockComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QSize list = AdrockComboBox1->sizeHint();
    const int listWidth = std::max(124, list.width());
    AdrockComboBox1->setGeometry(7, 21, listWidth, list.height());
    Panel3->resize(std::max(Panel3->width(), listWidth + 14), Panel3->height());
    Label3->move((Panel3->width() - Label3->width()) / 2, Label3->y());
    Panel4->resize(std::max(Panel4->width(), Panel3->geometry().right() + 1), Panel4->height());
}

void TCF_Preview7::buildPopupMenu()
{
    PopupMenu1 = named(new QMenu(this), "PopupMenu1");
    auto item = [this](const char *name, const QString &caption, const QKeySequence &shortcut) {
        auto *action = named(new QAction(caption, this), name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        PopupMenu1->addAction(action);
        addAction(action); // the shortcut works wherever the focus is in the window
        return action;
    };
    Imprime1 = item("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = item("Irparapgina1", QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    PopupMenu1->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sair1 = item("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu1->popup(mapToGlobal(pos)); });
}

void TCF_Preview7::bindHandlers()
{
    auto guard = [](auto handler) { return [handler] { AppServices::guarded(handler); }; };

    connect(ppViewer1, &ReportViewer::statusChanged, this, guard([this] { ppViewer1StatusChange(ppViewer1); }));
    connect(ppViewer1, &ReportViewer::pageChanged, this, guard([this] { ppViewer1PageChange(ppViewer1); }));

    connect(NumEdit1, &TNumEdit::entered, this, guard([this] { NumEdit1Enter(NumEdit1); }));
    connect(NumEdit1, &TNumEdit::exited, this, guard([this] { NumEdit1Exit(NumEdit1); }));
    connect(NumEdit1, &TNumEdit::keyDown, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        AppServices::guarded([&] { NumEdit1KeyDown(NumEdit1, key, modifiers); });
    });

    SpeedButton3->OnClick = [this](QObject *sender) { SpeedButton3Click(sender); };
    SpeedButton4->OnClick = [this](QObject *sender) { SpeedButton4Click(sender); };
    SpeedButton5->OnClick = [this](QObject *sender) { SpeedButton5Click(sender); };
    SpeedButton6->OnClick = [this](QObject *sender) { SpeedButton6Click(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };

    // A choice made by the user; selecting an item from code does not run the handler.
    connect(AdrockComboBox1, &QComboBox::activated, this, guard([this] { AdrockComboBox1Change(AdrockComboBox1); }));

    connect(Imprime1, &QAction::triggered, this, guard([this] { Imprime1Click(Imprime1); }));
    connect(Irparapgina1, &QAction::triggered, this, guard([this] { Irparapgina1Click(Irparapgina1); }));
    connect(Zoom1, &QAction::triggered, this, guard([this] { Zoom1Click(Zoom1); }));
    connect(Sair1, &QAction::triggered, this, guard([this] { Sair1Click(Sair1); }));
}

SpeedButton *TCF_Preview7::addToolButton(const char *name, const QString &caption, const QString &hint, QStyle::StandardPixmap picture)
{
    // Right after the zoom group, one button width apart.
    const int left = Panel4->x() + Panel3->geometry().right() + 4 + m_addedButtons * 65;
    ++m_addedButtons;
    SpeedButton *button = toolButton(ToolBar1, name, caption, hint, left, picture);
    button->show();
    return button;
}

void TCF_Preview7::showReport(QWidget *owner, Report *report, const std::function<void(TCF_Preview7 &)> &prepare)
{
    auto *window = new TCF_Preview7(owner);
    CF_Preview7 = window;
    // Released however Execute ends, so the module-wide reference never outlives the window.
    // The owner may go while the window runs modally and take the window with it: only the
    // address is compared then, and nothing is left to release.
    struct Release {
        const TCF_Preview7 *address;
        QPointer<TCF_Preview7> window;
        ~Release()
        {
            if (CF_Preview7 == address)
                CF_Preview7 = nullptr;
            if (window)
                window->deleteLater();
        }
    } release{window, window};
    if (prepare)
        prepare(*window);
    window->Execute(report);
}

void TCF_Preview7::Execute(Report *report)
{
    ppViewer1->setReport(report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        AppServices::guarded([this] { FormShow(this); });
}

void TCF_Preview7::FormShow(QObject *)
{
    Executed = false;
    // The viewer already starts at page width: no change handler.
    const QSignalBlocker blocker(AdrockComboBox1);
    AdrockComboBox1->setCurrentIndex(0);
}

void TCF_Preview7::NumEdit1Enter(QObject *)
{
    if (Executed)
        return;
    if (Report *report = ppViewer1->report()) {
        // Generates into every viewer showing the report, whatever its device: the preview
        // never sends the report to the printer by itself.
        report->generate();
        Executed = true;
    }
}

void TCF_Preview7::ppViewer1StatusChange(QObject *)
{
    L_Status->setText(ppViewer1->statusText());
}

void TCF_Preview7::ppViewer1PageChange(QObject *)
{
    NumEdit1->setValue(ppViewer1->currentPage());
}

void TCF_Preview7::SpeedButton3Click(QObject *) { ppViewer1->firstPage(); }
void TCF_Preview7::SpeedButton4Click(QObject *) { ppViewer1->priorPage(); }
void TCF_Preview7::SpeedButton5Click(QObject *) { ppViewer1->nextPage(); }
void TCF_Preview7::SpeedButton6Click(QObject *) { ppViewer1->lastPage(); }

void TCF_Preview7::NumEdit1Exit(QObject *)
{
    // A page past the last one shows the last, one below 1 the first, and the box says which
    // (its text selected while it has the focus, so the next number typed replaces it).
    const int page = PreviewPageNumber::within(PreviewPageNumber::fromValue(NumEdit1->value()), ppViewer1->pageCount());
    NumEdit1->setValue(page);
    if (page == ppViewer1->currentPage())
        return;
    ppViewer1->gotoPage(page);
}

void TCF_Preview7::NumEdit1KeyDown(QObject *, int Key, Qt::KeyboardModifiers Shift)
{
    PreviewKeys::keyDown(*m_keys, Key, Shift, QApplication::mouseButtons() != Qt::NoButton);
}

void TCF_Preview7::AdrockComboBox1Change(QObject *)
{
    if (const auto choice = PreviewZoom::choiceFor(AdrockComboBox1->currentText())) {
        if (choice->setting == PageViewerState::Percentage)
            ppViewer1->setZoomPercentage(choice->percentage);
        else
            ppViewer1->setZoomSetting(choice->setting);
    }
    NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::B_ImprimeClick(QObject *)
{
    ppViewer1->print();
}

void TCF_Preview7::B_SairClick(QObject *)
{
    close();
}

void TCF_Preview7::Imprime1Click(QObject *) { B_Imprime->Click(); }
void TCF_Preview7::Irparapgina1Click(QObject *) { NumEdit1->setFocus(Qt::ShortcutFocusReason); }
void TCF_Preview7::Zoom1Click(QObject *) { AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }
void TCF_Preview7::Sair1Click(QObject *) { B_Sair->Click(); }
