#pragma once
// What the two lookup dialogs share: the data chain on the main connection (query -> dspMain ->
// cdsMain), the tool bar and the search bar controls, both context menus with their keys, the
// handlers that only forward to a button, the statement work of a search (WHERE line and bound
// value) and the row-count rule that ends it.
//
// The object exists from the module's start-up without any widget: the window and its controls
// are built by the first Open, when a GUI application is certain to exist. Until then every
// control pointer is null.
//
// Keys while the window is active: F3 runs "&Localizar" (when enabled), Esc "Cancela", Enter
// "OK" from the grid. In the search box Enter runs "Localizar" (search, then the grid gets the
// focus), once per key press; on the other search criteria (field and operator lists, case
// options, active/inactive boxes) it moves on to the next control.

#include "lookup/LookupStatement.h"
#include "lookup/LookupWindow.h"
#include "platform/data/DataSet.h"
#include "platform/data/Query.h"

#include <QHash>
#include <QObject>
#include <functional>

class Connection;
class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QWidget;

class LookupDialogBase : public QObject {
    Q_OBJECT
public:
    ~LookupDialogBase() override;

    // Data chain. The query runs on Global_Library->DBXConnection, taken at each Open.
    Query query;
    DataSetProvider dspMain{&query, QStringLiteral("dspMain")};
    DataSet *cdsMain;

    // The form's Tag: 1 while the search bar is in use, 0 otherwise; FormShow reads it.
    int Tag = 0;

    // Controls, null until the first Open. Each one's objectName is its documented name, given on
    // the right where the member is named after its role.
    QFrame *Panel_ToolBar = nullptr;
    QWidget *toolBar = nullptr;  // ToolBar2
    QToolButton *B_OK = nullptr;
    QToolButton *B_Cancela = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Tabela = nullptr;
    QFrame *searchBar = nullptr;  // Panel1
    QComboBox *fieldList = nullptr;  // ComboBox1: the field to search
    QComboBox *operatorList = nullptr;  // ComboBox2: the comparison
    QLineEdit *Word_Search = nullptr;
    QRadioButton *RadioMaiuscula = nullptr;
    QRadioButton *RadioMinuscula = nullptr;
    QRadioButton *RadioIdentico = nullptr;
    QMenu *gridMenu = nullptr;  // PopupMenu1: the menu of the window and its grid
    QAction *Pesquisar1 = nullptr;  // "&Localizar"
    QAction *menuSeparator = nullptr;  // N1
    QAction *OK1 = nullptr;
    QAction *Cancela1 = nullptr;
    QMenu *searchBoxMenu = nullptr;  // PopupMenu2
    QAction *Localizar1 = nullptr;

    // The window; null until the first Open.
    LookupWindow *window() const { return m_window; }

    // The comparison part of a search condition and the value bound to it.
    LookupStatement::Predicate Predicado(const QString &operador, const QString &valor) const;

    // Handlers. "Clicking" a button from code runs its handler whether the button is enabled
    // or not. Each may throw; when Qt calls them they run inside AppServices::guarded.
    void B_OKClick();
    void B_CancelaClick();
    void OK1Click();
    void Cancela1Click();
    void Pesquisar1Click();
    void Localizar1Click();
    void Word_SearchKeyDown(int key);
    void Word_SearchChange();
    virtual void B_LocalizaClick() = 0;
    virtual void FormShow() = 0;

    LookupStatement::CaseOption caseOption() const;

protected:
    explicit LookupDialogBase(const QString &name, QObject *owner);

    // Builds the window on first use; throws ModuleError when there is no GUI application.
    void ensureWidgets();
    // Creates the window and the shared controls; the dialog lays them out in buildWidgets().
    void createSharedControls(const QString &caption, const QSize &clientSize);
    virtual void buildWidgets() = 0;
    // The grid that gets the focus after "Localizar".
    virtual QWidget *resultGrid() const = 0;
    // Deletes the window; each dialog calls it from its own destructor.
    void destroyWindow();

    // The main connection, checked.
    static Connection *mainConnection();
    // What keeps a search from building its condition (no field or no operator chosen), as
    // the sentence the user is shown; empty when both are chosen.
    QString missingSearchCriterion() const;
    // An information message over the dialog, with an OK button.
    void inform(const QString &text) const;
    // False, after telling the user why, when the search text cannot be compared with the chosen
    // field (not a number for a number field, not a date for a date field): no statement is sent.
    bool searchValueAccepted() const;
    // Builds the search's WHERE line into lines (steps shared by both dialogs) and returns the
    // lines; *condition receives the value to bind.
    QStringList withSearchCondition(const QStringList &lines, LookupStatement::Condition *condition) const;
    // Sets the statement text, binds the search value when the text has its parameter, and
    // reloads cdsMain; cdsMain stays closed when the database refuses.
    void reload(const QStringList &lines, const LookupStatement::Condition *condition = nullptr);
    // Refuses, with the sentence naming the column (ModuleError), a caller's statement whose
    // result Oracle would not let the dialog wrap: two columns of one name, a name longer than 30
    // characters, a name holding a quotation mark. Before the statement is sent, by its select
    // list; once it has run, by the names of its result (what a "*" brought).
    static void requireOracleNames(const QString &callerSql);
    void requireOracleResultNames();
    // One row: OK at once. Two or more: the first row current and the command ends silently.
    void applyRowCountRule();

    // Connects a control's signal to a handler run inside AppServices::guarded.
    static std::function<void()> guardedHandler(std::function<void()> handler);

    // The search box's key handler.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The shared controls, made by createSharedControls: the tool bar with its buttons, the
    // search bar's criteria, the two context menus.
    void createToolBar();
    void createSearchBar();
    void createMenus();
    void installKeys();
    // The kind of value the chosen search field takes, from the types of its last result.
    LookupStatement::ValueKind searchFieldKind() const;

    QHash<QString, DataType> m_fieldTypes;  // upper-case field name -> type, of the last result

    LookupWindow *m_window = nullptr;
};
