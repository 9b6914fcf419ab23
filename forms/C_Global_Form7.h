#pragma once
// TCF_Global_Form7: the common ancestor of the module's parameter and data-entry windows.
//
// It gives a descendant a white toolbar strip across the top (toolBar, object ToolBar1, into
// which the descendant adds its own buttons with addToolBarControl), the keyboard convention
// that Enter works like Tab (and moves to the next column inside a data grid), and two
// operations that decide how the fields of a data set take part in provider updates.
//
// Forms are built in two steps, as the module creates them: the constructors build the
// controls and bind the handlers, then the creation handler OnCreate runs once on the finished
// form. create<Form>() does both; a form constructed directly runs OnCreate when it is first
// shown at the latest, so nothing the user can press is left unwired.
//
// The form is a QDialog: the opener shows it modelessly with show() or modally with exec().
// Esc and Enter have no dialog meaning here (no default or cancel button).

#include "forms/ToolBarParts.h"
#include "platform/data/DataSet.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class FormKeyPreview;
class QFrame;
class QHBoxLayout;
class QTableView;

class TCF_Global_Form7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Global_Form7(QWidget *parent = nullptr);
    ~TCF_Global_Form7() override;

    // Constructs a form and runs its creation handler. An exception from the handler destroys
    // the form and reaches the caller.
    template <class Form, class... Args>
    static Form *create(Args &&...args)
    {
        std::unique_ptr<Form> form(new Form(std::forward<Args>(args)...));
        form->runCreate();
        return form.release();
    }

    // The creation handler, run once after construction (see above).
    TNotifyEvent OnCreate;
    // Runs OnCreate unless it already ran. Exceptions reach the caller.
    void runCreate();
    bool createRan() const { return m_createRan; }

    // Sees every character typed in the form before the focused control. Enter (13) moves the
    // focus to the next control in tab order and is swallowed (Key becomes 0); in a data grid
    // it selects the next column, wrapping to the first, and the grid still receives it.
    // Every other key is left alone.
    virtual void FormKeyPress(QObject *Sender, QChar &Key);

    // Gives each named field (looked up ignoring letter case, in list order) exactly Flags as
    // its provider flags and clears its Required flag. A name that is no field stops the loop
    // with "Field '<name>' not found"; the fields before it stay changed.
    static void SetFlagField(DataSet &dataSet, const QStringList &Field, ProviderFlags Flags);
    // Fields named in Keys (exact letter case) become exactly {pfInUpdate, pfInWhere, pfInKey};
    // every other field loses pfInWhere and keeps its other flags. Unknown names are ignored.
    static void SetFlagKey(DataSet &dataSet, const QStringList &Keys);

    // Components, named as their objectNames, or after their role with the objectName on the
    // right.
    QFrame *Panel_ToolBar;
    BevelLine *Bevel_Panel;
    QFrame *Panel_TopToolBar;
    QWidget *toolBar;  // ToolBar1: the strip the buttons go on
    ToolSeparator *leadingSeparator;  // Template_Separator1: the strip's first control
    QFrame *leadingSpacer;  // Panel_Separator_1: one pixel after it

    // The form's client area; the form's border is fixed, so this is also its only size.
    void setClientSize(int width, int height);

    void setVisible(bool visible) override;

protected:
    // Appends a control to toolBar, after those already there.
    void addToolBarControl(QWidget *control);

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildToolBar();

    QHBoxLayout *m_toolBarLayout = nullptr;
    FormKeyPreview *m_keyPreview = nullptr;
    bool m_createRan = false;
    bool m_placed = false;
};
