#include "lookup/LookupDialogBase.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/ui/AppServices.h"
#include "session/U_Global_Library.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>

namespace {

QFont resourceFont(const QString &family, int points, bool bold = false)
{
    QFont font(family, points, bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif);  // the Windows family may not exist here
    return font;
}

QToolButton *speedButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setFixedWidth(65);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont font = button->font();
    font.setBold(true);
    button->setFont(font);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, QColor(0, 0, 128));
    button->setPalette(palette);
    return button;
}

// A menu item shows its key after a tab; the keys themselves are handled by the window, so an
// open menu never runs an item other than the one chosen.
QAction *menuItem(QMenu *menu, const QString &name, const QString &caption, const QString &key)
{
    QAction *action = menu->addAction(key.isEmpty() ? caption : caption + QLatin1Char('\t') + key);
    action->setObjectName(name);
    return action;
}

}  // namespace

LookupDialogBase::LookupDialogBase(const QString &name, QObject *owner) : QObject(owner)
{
    setObjectName(name);
    cdsMain = new DataSet(this);
    cdsMain->setObjectName(QStringLiteral("cdsMain"));
    cdsMain->setProvider(&dspMain);
    // The fields' types outlive a failed search, which leaves cdsMain closed.
    connect(cdsMain, &DataSet::opened, this, [this] {
        m_fieldTypes.clear();
        for (int i = 0; i < cdsMain->fieldCount(); ++i)
            m_fieldTypes.insert(cdsMain->field(i)->fieldName().toUpper(), cdsMain->field(i)->dataType());
    });
}

LookupDialogBase::~LookupDialogBase()
{
    destroyWindow();
}

void LookupDialogBase::destroyWindow()
{
    delete m_window;
    m_window = nullptr;
}

std::function<void()> LookupDialogBase::guardedHandler(std::function<void()> handler)
{
    return [handler = std::move(handler)] { AppServices::guarded(handler); };
}

Connection *LookupDialogBase::mainConnection()
{
    if (!Global_Library || !Global_Library->DBXConnection)
        throw ModuleError(QStringLiteral("A pesquisa não pode executar o seu comando: o módulo de dados do módulo não existe."));
    return Global_Library->DBXConnection;
}

void LookupDialogBase::ensureWidgets()
{
    if (m_window)
        return;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw ModuleError(QStringLiteral("A janela de pesquisa não pode ser exibida: não há aplicação gráfica."));
    buildWidgets();
    auto *grid = qobject_cast<QAbstractScrollArea *>(resultGrid());
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the pointer in its viewport's coordinates (below the titles, right
    // of the row indicator), not in its own.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint &pos) { gridMenu->popup(grid->viewport()->mapToGlobal(pos)); });
    installKeys();
}

void LookupDialogBase::createSharedControls(const QString &caption, const QSize &clientSize)
{
    m_window = new LookupWindow;
    m_window->setObjectName(objectName());
    m_window->setWindowTitle(caption);
    m_window->resize(clientSize);
    m_window->setFont(resourceFont(QStringLiteral("MS Sans Serif"), 8));
    m_window->onShow = [this] { FormShow(); };

    createToolBar();
    createSearchBar();
    createMenus();
}

void LookupDialogBase::createToolBar()
{
    Panel_ToolBar = new QFrame(m_window);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette white = Panel_ToolBar->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(white);
    toolBar = new QWidget(Panel_ToolBar);
    toolBar->setObjectName(QStringLiteral("ToolBar2"));
    auto *toolBarLayout = new QHBoxLayout(Panel_ToolBar);
    toolBarLayout->setContentsMargins(2, 2, 2, 2);
    toolBarLayout->addWidget(toolBar);
    auto *buttons = new QHBoxLayout(toolBar);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    B_OK = speedButton(toolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = speedButton(toolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    B_Localiza = speedButton(toolBar, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"));
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_Tabela = speedButton(toolBar, QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->hide();
    for (QToolButton *b : {B_OK, B_Cancela, B_Localiza, B_Tabela})
        buttons->addWidget(b);
    buttons->addStretch();
    connect(B_OK, &QToolButton::clicked, this, guardedHandler([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guardedHandler([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, guardedHandler([this] { B_LocalizaClick(); }));
}

void LookupDialogBase::createSearchBar()
{
    searchBar = new QFrame(m_window);
    searchBar->setObjectName(QStringLiteral("Panel1"));
    searchBar->setFrameShape(QFrame::StyledPanel);
    fieldList = new QComboBox(searchBar);
    fieldList->setObjectName(QStringLiteral("ComboBox1"));
    fieldList->setFixedWidth(145);
    operatorList = new QComboBox(searchBar);
    operatorList->setObjectName(QStringLiteral("ComboBox2"));
    operatorList->setFixedWidth(81);
    operatorList->addItems(LookupStatement::operators());
    Word_Search = new QLineEdit(searchBar);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setFixedWidth(196);
    Word_Search->installEventFilter(this);
    connect(Word_Search, &QLineEdit::textChanged, this, guardedHandler([this] { Word_SearchChange(); }));
    const QFont radioFont = resourceFont(QStringLiteral("Tahoma"), 7, true);
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), searchBar);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), searchBar);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), searchBar);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    for (QRadioButton *r : {RadioMaiuscula, RadioMinuscula, RadioIdentico})
        r->setFont(radioFont);
    RadioMaiuscula->setChecked(true);
}

void LookupDialogBase::createMenus()
{
    gridMenu = new QMenu(m_window);
    gridMenu->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = menuItem(gridMenu, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"), QStringLiteral("F3"));
    menuSeparator = gridMenu->addSeparator();
    menuSeparator->setObjectName(QStringLiteral("N1"));
    OK1 = menuItem(gridMenu, QStringLiteral("OK1"), QStringLiteral("OK"), QStringLiteral("Enter"));
    Cancela1 = menuItem(gridMenu, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), QStringLiteral("Esc"));
    searchBoxMenu = new QMenu(m_window);
    searchBoxMenu->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = menuItem(searchBoxMenu, QStringLiteral("Localizar1"), QStringLiteral("Localizar"), QStringLiteral("Enter"));
    connect(Pesquisar1, &QAction::triggered, this, guardedHandler([this] { Pesquisar1Click(); }));
    connect(OK1, &QAction::triggered, this, guardedHandler([this] { OK1Click(); }));
    connect(Cancela1, &QAction::triggered, this, guardedHandler([this] { Cancela1Click(); }));
    connect(Localizar1, &QAction::triggered, this, guardedHandler([this] { Localizar1Click(); }));

    m_window->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_window, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { gridMenu->popup(m_window->mapToGlobal(pos)); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { searchBoxMenu->popup(Word_Search->mapToGlobal(pos)); });
}

void LookupDialogBase::installKeys()
{
    auto key = [this](const QKeySequence &sequence, std::function<void()> action) {
        auto *shortcut = new QShortcut(sequence, m_window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, std::move(action));
    };
    key(QKeySequence(Qt::Key_F3), [this] {
        if (Pesquisar1->isEnabled())
            Pesquisar1->trigger();
    });
    key(QKeySequence(Qt::Key_Escape), [this] { Cancela1->trigger(); });
    // Enter accepts a row only from the grid (or where no search criterion has the focus); in
    // the search box it searches, and on the other criteria it moves on as Tab does, so picking
    // a field, an operator or an option never closes the dialog with whatever row is current.
    const auto enter = [this] {
        QWidget *focus = QApplication::focusWidget();
        if (focus == Word_Search)
            Localizar1->trigger();
        else if (focus && searchBar->isAncestorOf(focus))
            m_window->moveFocusOn();
        else
            OK1->trigger();
    };
    key(QKeySequence(Qt::Key_Return), enter);
    key(QKeySequence(Qt::Key_Enter), enter);
}

bool LookupDialogBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Word_Search && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        AppServices::guarded([&] { Word_SearchKeyDown(key); });
    }
    return QObject::eventFilter(watched, event);
}

LookupStatement::Predicate LookupDialogBase::Predicado(const QString &operador, const QString &valor) const
{
    return LookupStatement::predicate(operador, valor);
}

LookupStatement::CaseOption LookupDialogBase::caseOption() const
{
    if (RadioMaiuscula && RadioMaiuscula->isChecked())
        return LookupStatement::CaseOption::Maiuscula;
    if (RadioMinuscula && RadioMinuscula->isChecked())
        return LookupStatement::CaseOption::Minuscula;
    return LookupStatement::CaseOption::Identico;
}

void LookupDialogBase::B_OKClick()
{
    if (m_window)
        m_window->setModalResult(LookupWindow::mrOk);
}

void LookupDialogBase::B_CancelaClick()
{
    if (m_window)
        m_window->setModalResult(LookupWindow::mrCancel);
}

void LookupDialogBase::OK1Click()
{
    B_OKClick();
}

void LookupDialogBase::Cancela1Click()
{
    B_CancelaClick();
}

void LookupDialogBase::Pesquisar1Click()
{
    B_LocalizaClick();
}

void LookupDialogBase::Localizar1Click()
{
    // A search that ends silently (two or more rows) leaves the focus where it was.
    B_LocalizaClick();
    resultGrid()->setFocus();
}

void LookupDialogBase::Word_SearchKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        B_LocalizaClick();
}

void LookupDialogBase::Word_SearchChange()
{
    B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

QString LookupDialogBase::missingSearchCriterion() const
{
    // A position outside its list leaves the list with no selection.
    if (fieldList->currentIndex() < 0)
        return QStringLiteral("Escolha o campo da pesquisa antes de localizar.");
    if (operatorList->currentIndex() < 0)
        return QStringLiteral("Escolha o operador da pesquisa (por exemplo, \"Contendo\") antes de localizar.");
    return QString();
}

void LookupDialogBase::inform(const QString &text) const
{
    AppServices::messageBox(m_window, QMessageBox::Information, QStringLiteral("Informação"), text, QMessageBox::Ok);
}

LookupStatement::ValueKind LookupDialogBase::searchFieldKind() const
{
    return LookupStatement::valueKindOf(m_fieldTypes.value(fieldList->currentText().toUpper(), DataType::String));
}

bool LookupDialogBase::searchValueAccepted() const
{
    const QString problem = LookupStatement::typedValueProblem(searchFieldKind(), operatorList->currentText(),
                                                               Word_Search->text(), fieldList->currentText());
    if (problem.isEmpty())
        return true;
    inform(problem);
    return false;
}

QStringList LookupDialogBase::withSearchCondition(const QStringList &lines, LookupStatement::Condition *condition) const
{
    *condition = LookupStatement::searchCondition(fieldList->currentText(), caseOption(), operatorList->currentText(),
                                                  Word_Search->text(), searchFieldKind());
    return LookupStatement::withWhereLine(lines, condition->whereLine);
}

void LookupDialogBase::reload(const QStringList &lines, const LookupStatement::Condition *condition)
{
    cdsMain->close();
    query.setSql(lines);
    if (condition) {
        QueryParam &value = query.paramByName(LookupStatement::ValueParam);
        if (!condition->typed)
            value.setAsString(condition->value);
        else if (condition->typedValue.metaType().id() == QMetaType::QDate)
            value.setAsDate(condition->typedValue.toDate());
        else if (condition->typedValue.isNull())
            value.setNull(DataType::Double);
        else
            value.setAsFloat(condition->typedValue.toDouble());
    }
    // A session the server ended is opened again and the search sent once more.
    if (Connection *connection = query.connection())
        connection->retryingOnce([this] { cdsMain->open(); });
    else
        cdsMain->open();
}

void LookupDialogBase::requireOracleNames(const QString &callerSql)
{
    if (const QString problem = LookupStatement::columnNamesProblem(LookupStatement::selectListNames(callerSql));
        !problem.isEmpty())
        throw ModuleError(problem);
}

void LookupDialogBase::requireOracleResultNames()
{
    QStringList names;
    for (int i = 0; i < cdsMain->fieldCount(); ++i)
        names << cdsMain->field(i)->fieldName();
    if (const QString problem = LookupStatement::columnNamesProblem(names); !problem.isEmpty()) {
        cdsMain->close();
        throw ModuleError(problem);
    }
}

void LookupDialogBase::applyRowCountRule()
{
    if (!cdsMain->active() || cdsMain->isEmpty())
        return;
    cdsMain->first();
    cdsMain->next();
    if (!cdsMain->eof()) {
        cdsMain->first();
        throw SilentAbort();
    }
    B_OKClick();
}
