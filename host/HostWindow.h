#pragma once
// The host's window: what a plant host offers around the module. Its buttons say in plain
// Portuguese what they do; each one's tooltip names the export it calls. The report opens only
// after a connection succeeded, as the calling order of the exports requires: a failed
// "Conectar" shows its one message and no form.

#include <QMainWindow>
#include <functional>

class ModuleLibrary;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    HostWindow(ModuleLibrary *module, QByteArray settings, QWidget *parent = nullptr);

    // Each returns whether its call succeeded.
    bool connectModule();
    bool changeCompany(double company);
    bool openReport(bool modal);
    bool exitModule();

    bool connected() const { return m_connected; }

    // Told of a failed call before its message is shown (the message box waits for the user).
    std::function<void(const QString &what)> failed;

private:
    // Runs an export call; an error it raises is shown once and the host stays up.
    bool call(const QString &what, const QString &exportName, const std::function<void()> &f);
    void log(const QString &line);
    void updateButtons();

    ModuleLibrary *m_module;
    QByteArray m_settings;
    QDoubleSpinBox *m_company;
    QLabel *m_state;
    QPlainTextEdit *m_log;
    QPushButton *m_companyButton;
    QPushButton *m_modal;
    QPushButton *m_modeless;
    bool m_connected = false;
};
