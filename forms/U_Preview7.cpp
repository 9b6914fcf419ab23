#include "forms/U_Preview7.h"

#include "forms/NumEdit.h"
#include "forms/PreviewFind.h"
#include "forms/PreviewKeys.h"
#include "forms/PreviewPageNumber.h"
#include "forms/PreviewZoom.h"
#include "forms/SaveFileDialog.h"
#include "forms/ToolBarParts.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/UserChoices.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/AppServices.h"
#include "platform/ui/BusyFeedback.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedValueRollback>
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

    void firstPage() override { m_form->viewer->firstPage(); }
    void priorPage() override { m_form->viewer->priorPage(); }
    void nextPage() override { m_form->viewer->nextPage(); }
    void lastPage() override { m_form->viewer->lastPage(); }
    void goToTypedPage() override { m_form->NumEdit1Exit(m_form->pageBox); }

private:
    QScrollBar *vertical() const { return m_form->viewer->verticalScrollBar(); }
    QScrollBar *horizontal() const { return m_form->viewer->horizontalScrollBar(); }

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

SpeedButton *navigationButton(QWidget *parent, const char *name, const QString &hint, int left, QStyle::StandardPixmap picture)
{
    auto *button = named(new SpeedButton(parent), name);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(button->style()->standardIcon(picture));
    button->setIconSize(QSize(16, 16));
    button->setGeometry(left, 20, 25, 25);
    return button;
}

QString askPdfPath(QWidget *parent, const QString &proposed)
{
    return SaveFileDialog::ask(parent, QStringLiteral("Salvar PDF"), proposed, QStringLiteral("Arquivos PDF (*.pdf)"));
}

// Shows how far a long generation got, for as long as it lives.
class GenerationFeedback {
public:
    GenerationFeedback(Report &report, const QString &what) : m_report(report), m_busy(what)
    {
        m_report.pageStarted = [this, what](int page) {
            m_busy.setText(QStringLiteral("%1: página %2").arg(what).arg(page));
            m_busy.step(page);
        };
    }
    ~GenerationFeedback() { m_report.pageStarted = nullptr; }
    GenerationFeedback(const GenerationFeedback &) = delete;
    GenerationFeedback &operator=(const GenerationFeedback &) = delete;

private:
    Report &m_report;
    BusyFeedback m_busy;
};

}  // namespace

TCF_Preview7::TCF_Preview7(QWidget *owner)
    : QDialog(owner),
      choosePdfPath(askPdfPath),
      m_keys(std::make_unique<ViewerKeys>(this)),
      m_find(std::make_unique<PreviewFind>())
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
    layout->addWidget(toolBar);

    viewer = named(new ReportViewer(this), "ppViewer1");
    viewer->setBackgroundColor(palette().color(QPalette::Dark));
    viewer->setPageColor(palette().color(QPalette::Base));
    viewer->setDeadSpace(30);
    viewer->setZoomSetting(PageViewerState::PageWidth);
    // The keys of the page box page and scroll the viewer; a click on the page, its scroll bars
    // or a thumbnail, or a Tab past the zoom list, must never move the focus into the viewer,
    // where those keys would stop working.
    viewer->setFocusPolicy(Qt::NoFocus);
    for (QWidget *part : viewer->findChildren<QWidget *>())
        part->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(viewer, 1);

    statusPanel = named(new QFrame(this), "Panel1");
    statusPanel->setFixedHeight(15);
    L_Status = named(new QLabel(QStringLiteral("..."), statusPanel), "L_Status");
    QFont statusFont = L_Status->font();
    statusFont.setBold(true);
    statusFont.setPixelSize(11);
    L_Status->setFont(statusFont);
    QPalette statusPalette = L_Status->palette();
    statusPalette.setColor(QPalette::WindowText, Qt::black);
    L_Status->setPalette(statusPalette);
    L_Status->setGeometry(11, 0, 900, 15);
    layout->addWidget(statusPanel);

    buildPopupMenu();
    bindHandlers();

    // The page box is the first control that takes the focus: it gets it when the window
    // activates, and that generates the pages.
    setTabOrder(pageBox, zoomList);
    setTabOrder(zoomList, E_Localizar);
    pageBox->setFocus(Qt::OtherFocusReason);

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
    toolBar = named(new QWidget(this), "ToolBar1");
    toolBar->setFixedHeight(55);
    auto *edge = new BevelLine(toolBar);
    edge->setGeometry(0, 53, 4000, 2);

    B_Sair = toolButton(toolBar, "B_Sair", QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"), 0,
                        QStyle::SP_DialogCloseButton);
    B_Imprime = toolButton(toolBar, "B_Imprime", QStringLiteral("&Imprime"), QStringLiteral("Imprimir o relatório"), 65,
                           QStyle::SP_FileDialogDetailedView);
    toolDivider = named(new ToolSeparator(ToolSeparator::Divider, 8, toolBar), "ToolButton7");
    toolDivider->setGeometry(130, 0, 8, 50);

    groupsPanel = panel(toolBar, "Panel4", QRect(138, 0, 543, 50), false);

    pagingGroup = panel(groupsPanel, "Panel2", QRect(0, 0, 155, 49), true);
    pagingCaption = groupCaption(pagingGroup, "Label2", QStringLiteral("Paginação"), 2);
    firstPageButton =
        navigationButton(pagingGroup, "SpeedButton3", QStringLiteral("Primeira página"), 7, QStyle::SP_MediaSkipBackward);
    priorPageButton =
        navigationButton(pagingGroup, "SpeedButton4", QStringLiteral("Página anterior"), 34, QStyle::SP_MediaSeekBackward);
    pageBox = named(new TNumEdit(pagingGroup), "NumEdit1");
    pageBox->setGeometry(61, 19, 34, 24);
    pageBox->setAlignment(Qt::AlignCenter);
    pageBox->setDecimals(0);
    pageBox->setShowSeparator(true);
    QFont pageFont = pageBox->font();
    pageFont.setBold(true);
    pageFont.setPixelSize(13);
    pageBox->setFont(pageFont);
    pageBox->setToolTip(QStringLiteral("Ir para a página ..."));
    pageBox->setValue(1);
    nextPageButton =
        navigationButton(pagingGroup, "SpeedButton5", QStringLiteral("Próxima página"), 98, QStyle::SP_MediaSeekForward);
    lastPageButton =
        navigationButton(pagingGroup, "SpeedButton6", QStringLiteral("Última página"), 125, QStyle::SP_MediaSkipForward);

    zoomGroup = panel(groupsPanel, "Panel3", QRect(158, 0, 138, 49), true);
    zoomCaption = groupCaption(zoomGroup, "Label3", QStringLiteral("Zoom"), 3);
    zoomList = named(new QComboBox(zoomGroup), "AdrockComboBox1");
    zoomList->setEditable(false);
    zoomList->addItems(PreviewZoom::items());
    zoomList->setToolTip(QStringLiteral("Zoom"));
    // The small dialog font of the old toolkit; the list is at least as wide as designed and as
    // wide as its longest item needs, whatever the style's arrow takes, and its group grows with it.
    QFont listFont = zoomList->font();
    listFont.setPixelSize(11);
    zoomList->setFont(listFont);
    zoomList->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QSize list = zoomList->sizeHint();
    const int listWidth = std::max(124, list.width());
    zoomList->setGeometry(7, 21, listWidth, list.height());
    zoomGroup->resize(std::max(zoomGroup->width(), listWidth + 14), zoomGroup->height());
    zoomCaption->move((zoomGroup->width() - zoomCaption->width()) / 2, zoomCaption->y());
    groupsPanel->resize(std::max(groupsPanel->width(), zoomGroup->geometry().right() + 1), groupsPanel->height());

    buildFindGroup();
    B_SalvarPDF = addToolButton("B_SalvarPDF", QStringLiteral("Salvar P&DF"),
                                QStringLiteral("Salvar o relatório em um arquivo PDF"), QStyle::SP_DriveFDIcon);
}

void TCF_Preview7::buildFindGroup()
{
    findGroup = panel(toolBar, "PanelLocalizar", QRect(0, 0, 222, 49), true);
    groupCaption(findGroup, "LabelLocalizar", QStringLiteral("Localizar"), 2);
    E_Localizar = named(new QLineEdit(findGroup), "E_Localizar");
    E_Localizar->setGeometry(7, 20, 150, 24);
    E_Localizar->setToolTip(QStringLiteral("Texto a localizar no relatório (Enter ou F3: próxima; Shift+F3: anterior)"));
    E_Localizar->setPlaceholderText(QStringLiteral("lote, destino..."));
    E_Localizar->setClearButtonEnabled(true);
    B_LocalizarAnterior = navigationButton(findGroup, "B_LocalizarAnterior", QStringLiteral("Ocorrência anterior (Shift+F3)"),
                                           162, QStyle::SP_ArrowUp);
    B_LocalizarProxima =
        navigationButton(findGroup, "B_LocalizarProxima", QStringLiteral("Próxima ocorrência (F3)"), 189, QStyle::SP_ArrowDown);
}

void TCF_Preview7::placeAddedControls()
{
    // Right after the zoom group: the buttons, each as wide as its caption needs, then the find
    // group.
    int left = groupsPanel->x() + zoomGroup->geometry().right() + 4;
    for (SpeedButton *button : std::as_const(m_addedButtons)) {
        const int width = std::max(65, button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))) + 14);
        button->setGeometry(left, 0, width, 50);
        left += width;
    }
    findGroup->move(left + 4, 0);
}

void TCF_Preview7::buildPopupMenu()
{
    popupMenu = named(new QMenu(this), "PopupMenu1");
    auto item = [this](const char *name, const QString &caption, const QKeySequence &shortcut) {
        auto *action = named(new QAction(caption, this), name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        popupMenu->addAction(action);
        addAction(action);  // the shortcut works wherever the focus is in the window
        return action;
    };
    Imprime1 = item("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P));
    popupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1 = item("Irparapgina1", QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G));
    Zoom1 = item("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    popupMenu->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sair1 = item("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape));

    // The additions, each beside the documented item it goes with.
    auto insertBefore = [this](QAction *before, QAction *action) {
        popupMenu->removeAction(action);
        popupMenu->insertAction(before, action);
    };
    SalvarPDF1 = item("SalvarPDF1", QStringLiteral("Salvar PDF ..."), QKeySequence(Qt::CTRL | Qt::Key_S));
    insertBefore(popupMenu->actions().at(1), SalvarPDF1);  // after "Imprime"
    Localizar1 = item("Localizar1", QStringLiteral("Localizar ..."), QKeySequence(Qt::CTRL | Qt::Key_F));
    LocalizarProxima1 = item("LocalizarProxima1", QStringLiteral("Localizar próxima"), QKeySequence(Qt::Key_F3));
    LocalizarAnterior1 = item("LocalizarAnterior1", QStringLiteral("Localizar anterior"), QKeySequence(Qt::SHIFT | Qt::Key_F3));
    for (QAction *action : {Localizar1, LocalizarProxima1, LocalizarAnterior1})
        insertBefore(Zoom1, action);
    AumentarZoom1 = item("AumentarZoom1", QStringLiteral("Aumentar zoom"), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    // Ctrl+= is the same key without Shift on most keyboards, and the keypad has its own.
    AumentarZoom1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal),
                                 QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))});
    DiminuirZoom1 = item("DiminuirZoom1", QStringLiteral("Diminuir zoom"), QKeySequence(Qt::CTRL | Qt::Key_Minus));
    DiminuirZoom1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus),
                                 QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus))});
    QAction *separator = popupMenu->actions().at(popupMenu->actions().indexOf(Zoom1) + 1);  // N3
    for (QAction *action : {AumentarZoom1, DiminuirZoom1})
        insertBefore(separator, action);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) { popupMenu->popup(mapToGlobal(pos)); });
}

void TCF_Preview7::bindHandlers()
{
    auto guard = [](auto handler) { return [handler] { AppServices::guarded(handler); }; };

    connect(viewer, &ReportViewer::statusChanged, this, guard([this] { ppViewer1StatusChange(viewer); }));
    connect(viewer, &ReportViewer::pageChanged, this, guard([this] { ppViewer1PageChange(viewer); }));

    connect(pageBox, &TNumEdit::entered, this, guard([this] { NumEdit1Enter(pageBox); }));
    connect(pageBox, &TNumEdit::exited, this, guard([this] { NumEdit1Exit(pageBox); }));
    connect(pageBox, &TNumEdit::keyDown, this, [this](int key, Qt::KeyboardModifiers modifiers) {
        AppServices::guarded([&] { NumEdit1KeyDown(pageBox, key, modifiers); });
    });

    firstPageButton->OnClick = [this](QObject *sender) { SpeedButton3Click(sender); };
    priorPageButton->OnClick = [this](QObject *sender) { SpeedButton4Click(sender); };
    nextPageButton->OnClick = [this](QObject *sender) { SpeedButton5Click(sender); };
    lastPageButton->OnClick = [this](QObject *sender) { SpeedButton6Click(sender); };
    B_Imprime->OnClick = [this](QObject *sender) { B_ImprimeClick(sender); };
    B_Sair->OnClick = [this](QObject *sender) { B_SairClick(sender); };

    // A choice made by the user; selecting an item from code does not run the handler.
    connect(zoomList, &QComboBox::activated, this, guard([this] { AdrockComboBox1Change(zoomList); }));

    connect(Imprime1, &QAction::triggered, this, guard([this] { Imprime1Click(Imprime1); }));
    connect(Irparapgina1, &QAction::triggered, this, guard([this] { Irparapgina1Click(Irparapgina1); }));
    connect(Zoom1, &QAction::triggered, this, guard([this] { Zoom1Click(Zoom1); }));
    connect(Sair1, &QAction::triggered, this, guard([this] { Sair1Click(Sair1); }));

    B_SalvarPDF->OnClick = [this](QObject *sender) { B_SalvarPDFClick(sender); };
    connect(SalvarPDF1, &QAction::triggered, this, guard([this] { B_SalvarPDF->Click(); }));
    connect(Localizar1, &QAction::triggered, this, [this] {
        E_Localizar->setFocus(Qt::ShortcutFocusReason);
        E_Localizar->selectAll();
    });
    connect(E_Localizar, &QLineEdit::returnPressed, this, guard([this] { LocalizarClick(true); }));
    connect(LocalizarProxima1, &QAction::triggered, this, guard([this] { LocalizarClick(true); }));
    connect(LocalizarAnterior1, &QAction::triggered, this, guard([this] { LocalizarClick(false); }));
    B_LocalizarProxima->OnClick = [this](QObject *) { LocalizarClick(true); };
    B_LocalizarAnterior->OnClick = [this](QObject *) { LocalizarClick(false); };
    // An emptied box takes the marks away.
    connect(E_Localizar, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.trimmed().isEmpty())
            return;
        m_find->clear();
        viewer->clearHighlights();
        updateStatus();
    });
    connect(AumentarZoom1, &QAction::triggered, this, guard([this] { ZoomStep(true); }));
    connect(DiminuirZoom1, &QAction::triggered, this, guard([this] { ZoomStep(false); }));
    // Whatever changed the zoom (the list, the keys, Ctrl+wheel), the list and the status line
    // say what it is, and the next showing opens with it.
    connect(viewer, &ReportViewer::zoomChanged, this, guard([this] {
                showZoomInList();
                updateStatus();
                if (!m_restoringZoom)
                    rememberZoom();
            }));
}

SpeedButton *TCF_Preview7::addToolButton(const char *name, const QString &caption, const QString &hint,
                                         QStyle::StandardPixmap picture)
{
    SpeedButton *button = toolButton(toolBar, name, caption, hint, 0, picture);
    m_addedButtons << button;
    placeAddedControls();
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
    const auto release = qScopeGuard([address = window, alive = QPointer<TCF_Preview7>(window)] {
        if (CF_Preview7 == address)
            CF_Preview7 = nullptr;
        if (alive)
            alive->deleteLater();
    });
    if (prepare)
        prepare(*window);
    window->Execute(report);
}

void TCF_Preview7::Execute(Report *report)
{
    viewer->setReport(report);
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
    // The zoom the user chose last, page width the first time; no change handler.
    applyRememberedZoom();
}

void TCF_Preview7::applyRememberedZoom()
{
    const QString text = UserChoices::value(zoomChoiceKey()).toString();
    const PreviewZoomChoice zoom = PreviewZoom::fromRemembered(text).value_or(PreviewZoomChoice{});
    {
        const QScopedValueRollback restoring(m_restoringZoom, true);
        if (zoom.setting == PageViewerState::Percentage)
            viewer->setZoomPercentage(zoom.percentage);
        else
            viewer->setZoomSetting(zoom.setting);
    }
    const QSignalBlocker blocker(zoomList);
    const int item = zoomList->findText(text);
    zoomList->setCurrentIndex(item >= 0 ? item : PreviewZoom::itemFor(zoom, -1));
    updateStatus();
}

void TCF_Preview7::rememberZoom()
{
    const PreviewZoomChoice zoom{viewer->zoomSetting(), viewer->zoomPercentage()};
    UserChoices::setValue(zoomChoiceKey(), PreviewZoom::rememberedText(zoom, zoomList->currentIndex()));
}

void TCF_Preview7::showZoomInList()
{
    const PreviewZoomChoice zoom{viewer->zoomSetting(), viewer->zoomPercentage()};
    const QSignalBlocker blocker(zoomList);
    zoomList->setCurrentIndex(PreviewZoom::itemFor(zoom, zoomList->currentIndex()));
}

void TCF_Preview7::updateStatus()
{
    QStringList parts;
    if (!viewer->statusText().isEmpty())
        parts << viewer->statusText();
    if (zoomList->currentIndex() < 0)
        parts << QStringLiteral("Zoom %1%").arg(viewer->zoomPercentage());
    if (!m_find->note().isEmpty())
        parts << m_find->note();
    L_Status->setText(parts.join(QStringLiteral("   ·   ")));
}

void TCF_Preview7::NumEdit1Enter(QObject *)
{
    if (Executed)
        return;
    if (Report *report = viewer->report()) {
        // Generates into every viewer showing the report, whatever its device: the preview
        // never sends the report to the printer by itself.
        const GenerationFeedback feedback(*report, QStringLiteral("Gerando o relatório"));
        report->generate();
        Executed = true;
    }
}

void TCF_Preview7::ppViewer1StatusChange(QObject *)
{
    updateStatus();
}

void TCF_Preview7::ppViewer1PageChange(QObject *)
{
    pageBox->setValue(viewer->currentPage());
    showFound();
}

void TCF_Preview7::SpeedButton3Click(QObject *)
{
    viewer->firstPage();
}
void TCF_Preview7::SpeedButton4Click(QObject *)
{
    viewer->priorPage();
}
void TCF_Preview7::SpeedButton5Click(QObject *)
{
    viewer->nextPage();
}
void TCF_Preview7::SpeedButton6Click(QObject *)
{
    viewer->lastPage();
}

void TCF_Preview7::NumEdit1Exit(QObject *)
{
    // A page past the last one shows the last, one below 1 the first, and the box says which
    // (its text selected while it has the focus, so the next number typed replaces it).
    const int page = PreviewPageNumber::within(PreviewPageNumber::fromValue(pageBox->value()), viewer->pageCount());
    pageBox->setValue(page);
    if (page == viewer->currentPage())
        return;
    viewer->gotoPage(page);
}

void TCF_Preview7::NumEdit1KeyDown(QObject *, int Key, Qt::KeyboardModifiers Shift)
{
    PreviewKeys::keyDown(*m_keys, Key, Shift, QApplication::mouseButtons() != Qt::NoButton);
}

void TCF_Preview7::AdrockComboBox1Change(QObject *)
{
    if (const auto choice = PreviewZoom::choiceFor(zoomList->currentText())) {
        if (choice->setting == PageViewerState::Percentage)
            viewer->setZoomPercentage(choice->percentage);
        else
            viewer->setZoomSetting(choice->setting);
    }
    pageBox->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::B_ImprimeClick(QObject *)
{
    // A job stopped from its progress dialog is said to be so: nothing was printed, and no part
    // of a file is left.
    if (!viewer->print() && viewer->report() && viewer->report()->jobCancelled())
        AppServices::messageBox(this, QMessageBox::Information, QStringLiteral("Imprime"), QStringLiteral("Impressão cancelada"));
}

void TCF_Preview7::B_SalvarPDFClick(QObject *)
{
    Report *report = viewer->report();
    if (!report)
        return;
    const QString path = choosePdfPath ? choosePdfPath(this, report->defaultFileName()) : QString();
    if (path.isEmpty())
        return;
    {
        const GenerationFeedback feedback(*report, QStringLiteral("Gravando o PDF"));
        report->exportPdf(path);
    }
    AppServices::messageBox(
        this, QMessageBox::Information, QStringLiteral("Salvar PDF"),
        QStringLiteral("O PDF foi gravado em %1.").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

void TCF_Preview7::LocalizarClick(bool forward)
{
    m_find->setDocument(viewer->document());
    if (E_Localizar->text().trimmed().isEmpty()) {
        // Nothing to find yet: the box is where to type it.
        E_Localizar->setFocus(Qt::ShortcutFocusReason);
        return;
    }
    const std::optional<ReportFindMatch> match = m_find->find(E_Localizar->text(), forward, viewer->currentPage());
    if (match)
        viewer->setHighlights(match->page, m_find->boxesOn(match->page), m_find->currentOn(match->page));
    else
        viewer->clearHighlights();
    updateStatus();
}

void TCF_Preview7::showFound()
{
    m_find->setDocument(viewer->document());
    const int page = viewer->currentPage();
    const QList<QRectF> boxes = m_find->boxesOn(page);
    // Marks only: the page shown stays where the user scrolled it.
    viewer->setHighlights(boxes.isEmpty() ? 0 : page, boxes, -1);
    if (m_find->currentOn(page) >= 0)
        viewer->setHighlights(page, boxes, m_find->currentOn(page));
    updateStatus();
}

void TCF_Preview7::ZoomStep(bool in)
{
    if (in)
        viewer->zoomIn();
    else
        viewer->zoomOut();
}

void TCF_Preview7::B_SairClick(QObject *)
{
    close();
}

void TCF_Preview7::Imprime1Click(QObject *)
{
    B_Imprime->Click();
}
void TCF_Preview7::Irparapgina1Click(QObject *)
{
    pageBox->setFocus(Qt::ShortcutFocusReason);
}
void TCF_Preview7::Zoom1Click(QObject *)
{
    zoomList->setFocus(Qt::ShortcutFocusReason);
}
void TCF_Preview7::Sair1Click(QObject *)
{
    B_Sair->Click();
}
