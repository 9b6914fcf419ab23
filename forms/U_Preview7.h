#pragma once
// TCF_Preview7: the module's preview window for reports of the report engine. The opener sets
// the report's device to "Screen", creates the window, stores it in CF_Preview7, calls Execute
// (which shows it modally until the user closes it) and releases it afterwards.
//
// The window generates the pages itself, the first time the page box receives the focus in a
// showing; the page box is the first control in tab order, so that happens as the window opens.
// Every handler Qt calls runs inside AppServices::guarded: a failure (generation, printing, a
// page number that is not whole) goes to the exception display and the window stays open.
//
// Besides the documented controls: "Salvar P&DF" saves the pages as a PDF file; "Localizar"
// (Ctrl+F, F3 and Shift+F3) finds a text in the pages; Ctrl+wheel, Ctrl++ and Ctrl+- zoom in
// steps from 10 % to 400 %; the zoom chosen is remembered for the user and the next showing
// opens with it.

#include <QDialog>
#include <QStyle>
#include <functional>
#include <memory>

class PreviewFind;
class PreviewKeyTarget;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class Report;
class ReportViewer;
class SpeedButton;
class TNumEdit;
class ToolSeparator;

class TCF_Preview7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Preview7(QWidget *owner = nullptr);
    ~TCF_Preview7() override;

    // Attaches the report to the viewer and shows the window modally; returns when it closes.
    void Execute(Report *report);

    // The opener's steps in one place: creates a window owned by `owner`, keeps it in
    // CF_Preview7, runs Execute and releases the window however Execute ends.
    // `prepare` runs on the new window before it is shown: a report adds its own buttons there.
    static void showReport(QWidget *owner, Report *report, const std::function<void(TCF_Preview7 &)> &prepare = {});

    // Adds a button to the toolbar after the standard ones, in the standard buttons' style, for
    // an output only one report offers; its OnClick is the caller's to bind.
    SpeedButton *addToolButton(const char *name, const QString &caption, const QString &hint, QStyle::StandardPixmap picture);

    // Asks where to save the PDF, proposing a path; an empty answer means the user gave up.
    // Replaced in tests; the default is the save dialog.
    std::function<QString(QWidget *parent, const QString &proposed)> choosePdfPath;
    // Where the remembered zoom is kept (UserChoices).
    static QString zoomChoiceKey() { return QStringLiteral("preview/zoom"); }

    // True once the pages were generated into the viewer during the current showing.
    bool Executed = false;

    // Controls; each one's objectName is its documented name, given on the right where the
    // member is named after its role.
    ReportViewer *viewer;  // ppViewer1: the page viewer
    QFrame *statusPanel;  // Panel1: the status line at the bottom
    QLabel *L_Status;
    QWidget *toolBar;  // ToolBar1
    SpeedButton *B_Sair;
    SpeedButton *B_Imprime;
    ToolSeparator *toolDivider;  // ToolButton7: between the print button and the groups
    QFrame *groupsPanel;  // Panel4: holds the paging and zoom groups
    QFrame *pagingGroup;  // Panel2
    QLabel *pagingCaption;  // Label2: "Paginação"
    SpeedButton *firstPageButton;  // SpeedButton3
    SpeedButton *priorPageButton;  // SpeedButton4
    TNumEdit *pageBox;  // NumEdit1: the page number
    SpeedButton *nextPageButton;  // SpeedButton5
    SpeedButton *lastPageButton;  // SpeedButton6
    QFrame *zoomGroup;  // Panel3
    QLabel *zoomCaption;  // Label3: "Zoom"
    QComboBox *zoomList;  // AdrockComboBox1
    QMenu *popupMenu;  // PopupMenu1: the window's own menu, with its shortcuts
    QAction *Imprime1;
    QAction *Irparapgina1;
    QAction *Zoom1;
    QAction *Sair1;

    // The module's own additions.
    SpeedButton *B_SalvarPDF;  // "Salvar P&DF"
    QFrame *findGroup;  // PanelLocalizar: the "Localizar" box and its two buttons
    QLineEdit *E_Localizar;
    SpeedButton *B_LocalizarAnterior;
    SpeedButton *B_LocalizarProxima;
    QAction *SalvarPDF1;  // Ctrl+S
    QAction *Localizar1;  // Ctrl+F
    QAction *LocalizarProxima1;  // F3
    QAction *LocalizarAnterior1;  // Shift+F3
    QAction *AumentarZoom1;  // Ctrl++
    QAction *DiminuirZoom1;  // Ctrl+-

    // Handlers, bound in the constructor, named after the documented controls (NumEdit1 is the
    // page box, SpeedButton3 to 6 the paging buttons, AdrockComboBox1 the zoom list). Exceptions
    // reach the caller; the bindings guard them.
    void FormShow(QObject *Sender);
    void NumEdit1Enter(QObject *Sender);
    void NumEdit1Exit(QObject *Sender);
    void NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void ppViewer1StatusChange(QObject *Sender);
    void ppViewer1PageChange(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void AdrockComboBox1Change(QObject *Sender);
    void B_ImprimeClick(QObject *Sender);
    void B_SairClick(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Irparapgina1Click(QObject *Sender);
    void Zoom1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);
    // The additions' handlers.
    void B_SalvarPDFClick(QObject *Sender);
    // Finds the text of the "Localizar" box: the next match, or the previous one going back.
    void LocalizarClick(bool forward);
    void ZoomStep(bool in);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildToolBar();
    void buildFindGroup();
    void buildPopupMenu();
    void bindHandlers();
    // Places the buttons after the zoom group, then the find group, one after the other.
    void placeAddedControls();
    // The zoom list's item for the viewer's zoom (none for a percentage of no item).
    void showZoomInList();
    void applyRememberedZoom();
    void rememberZoom();
    // The marks of the texts found, on the page shown.
    void showFound();
    // The status line: the viewer's status, the zoom when the list cannot show it, and what
    // "Localizar" found.
    void updateStatus();

    class ViewerKeys;
    std::unique_ptr<PreviewKeyTarget> m_keys;
    QList<SpeedButton *> m_addedButtons;
    std::unique_ptr<PreviewFind> m_find;
    bool m_restoringZoom = false;  // FormShow applying the remembered zoom: nothing to remember
};

// The current preview window, set by whoever opens one.
extern TCF_Preview7 *CF_Preview7;
