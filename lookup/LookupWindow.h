#pragma once
// The window of a lookup dialog, shown modally the way the dialogs need it: a handler that runs
// while the window is being shown (FormShow) may already close it with a result, and showModal()
// then returns at once instead of entering its loop. Any closing (Esc, the window's close
// button) that did not set a result gives Cancel. A close-query hook sees the result before the
// window hides.

#include <QDialog>
#include <functional>

class QEventLoop;

class LookupWindow : public QDialog {
    Q_OBJECT
public:
    enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    explicit LookupWindow(QWidget *parent = nullptr);
    ~LookupWindow() override;

    // Runs inside AppServices::guarded when the window is shown (not on a restore).
    std::function<void()> onShow;
    // Runs when the modal loop ends, before the window hides; closing is always allowed.
    std::function<void(ModalResult)> onCloseQuery;

    // Shows the window modally and returns how it was closed. Throws ModuleError when the
    // window is already shown.
    ModalResult showModal();
    bool inModalLoop() const { return m_modal; }
    ModalResult modalResult() const { return m_result; }
    // Ends the modal loop with the result (a no-op result mrNone is ignored).
    void setModalResult(ModalResult result);

    void done(int r) override;
    // Moves the focus to the next control in the tab order, as Tab does.
    void moveFocusOn() { focusNextChild(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    ModalResult m_result = mrNone;
    bool m_modal = false;
    QEventLoop *m_loop = nullptr;
};
