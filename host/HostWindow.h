#pragma once
// The host's window: what a plant host offers around the module.

#include <QMainWindow>

class ModuleLibrary;
class QDoubleSpinBox;
class QLabel;
class QPlainTextEdit;

class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    HostWindow(ModuleLibrary *module, QByteArray settings, QWidget *parent = nullptr);

    void connectModule();
    void changeCompany(double company);
    void openReport(bool modal);
    void exitModule();

private:
    // Runs an export call; an error it raises is shown and the host stays up.
    bool call(const QString &what, const std::function<void()> &f);
    void log(const QString &line);

    ModuleLibrary *m_module;
    QByteArray m_settings;
    QDoubleSpinBox *m_company;
    QLabel *m_state;
    QPlainTextEdit *m_log;
};
