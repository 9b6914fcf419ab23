#pragma once
// TCF_Print_Form7: the base of every report parameter window. It adds preview, print and exit
// buttons to the inherited toolbar, a printer set-up dialog, a menu with the same three
// commands, and a guard that refuses a second preview or print press while one is handled.
//
// It does no report work itself. A descendant overrides B_VisualizaClick and/or
// B_ImprimeClick (calling the base version first), or binds its own handler to a button's
// OnClick in its constructor. FormCreate, the creation handler, then takes the handlers the
// buttons are bound to and puts the guard in their place, so every press reaches the
// descendant's handler with the pressed button as sender, once at a time. A handler bound to
// a button after creation replaces the guard and runs unguarded.

#include "forms/C_Global_Form7.h"

#include <memory>

class QAction;
class QMenu;
class QPrintDialog;
class QPrinter;
class Report;

class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT
public:
    explicit TCF_Print_Form7(QWidget *parent = nullptr);
    ~TCF_Print_Form7() override;

    // Handlers. The click handlers of the preview and print buttons are empty here.
    virtual void FormCreate(QObject *Sender);
    virtual void B_VisualizaClick(QObject *Sender);
    virtual void B_ImprimeClick(QObject *Sender);
    virtual void B_SairClick(QObject *Sender);
    // Press B_Visualiza, B_Imprime, B_Sair: the button's current handler runs with the
    // button as sender.
    void Visualiza1Click(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);
    // Runs the printer set-up dialog; its result is not used. For descendants' own buttons.
    void B_ConfiguraClick(QObject *Sender);
    // Closes the form. For descendants' own buttons.
    void ToolButton6Click(QObject *Sender);

    // Shows the report in a new preview window, kept in CF_Preview7 while it is open, and
    // returns when the user closes it; the window is released (deferred) afterwards, also when
    // showing the report failed. The report's device type is the caller's to set.
    void Preview(QObject *Sender, Report *report);

    // The printer set-up dialog (object PrintDialog1) with the page range option, made on
    // first use.
    QPrintDialog *printSetupDialog();

    // Components, named as their objectNames, or after their role with the objectName on the
    // right.
    SpeedButton *B_Visualiza;
    SpeedButton *B_Imprime;
    ToolSeparator *exitDivider;  // Template_Separator2: before the exit button
    SpeedButton *B_Sair;
    // Attached to no control: neither shown nor reachable through its shortcuts unless a
    // descendant attaches it.
    QMenu *Print_PopupMenu;
    QAction *Visualiza1;
    QAction *Imprime1;
    QAction *menuSeparator;  // N2
    QAction *Sair1;

protected:
    // True while a preview or print press is being handled.
    bool BotaoClicado = false;
    // The handlers the buttons were bound to when the form was created.
    TNotifyEvent EventoVisualizaFilho;
    TNotifyEvent EventoImprimeFilho;

private:
    void DisparaVisualiza(QObject *Sender);
    void DisparaImprime(QObject *Sender);
    void runGuarded(const TNotifyEvent &handler, QObject *Sender);

    SpeedButton *makeButton(const QString &name, const QString &caption, const QString &hint);
    QAction *makeMenuItem(const QString &name, const QString &caption, const QKeySequence &shortcut);

    std::unique_ptr<QPrinter> m_printer;
    QPrintDialog *m_printDialog = nullptr;
};
