#include "host/HostWindow.h"

#include "host/ModuleLibrary.h"

#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

HostWindow::HostWindow(ModuleLibrary *module, QByteArray settings, QWidget *parent)
    : QMainWindow(parent),
      m_module(module),
      m_settings(std::move(settings))
{
    setWindowTitle(QStringLiteral("Rastreabilidade - host do módulo R101"));
    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);

    auto *session = new QGroupBox(QStringLiteral("Sessão"), central);
    auto *sessionLayout = new QFormLayout(session);
    m_state = new QLabel(QStringLiteral("Módulo carregado, sem conexão"), session);
    sessionLayout->addRow(QStringLiteral("Estado:"), m_state);
    auto *connectButton = new QPushButton(QStringLiteral("&Conectar (DBSyncXE)"), session);
    sessionLayout->addRow(connectButton);
    auto *companyRow = new QHBoxLayout;
    m_company = new QDoubleSpinBox(session);
    m_company->setDecimals(0);
    m_company->setRange(0, 999999);
    m_company->setValue(2);
    auto *companyButton = new QPushButton(QStringLiteral("&Trocar empresa (SetEmpresa)"), session);
    companyRow->addWidget(m_company);
    companyRow->addWidget(companyButton);
    sessionLayout->addRow(QStringLiteral("Empresa:"), companyRow);
    layout->addWidget(session);

    auto *report = new QGroupBox(QStringLiteral("Relatórios"), central);
    auto *reportLayout = new QHBoxLayout(report);
    auto *modal = new QPushButton(QStringLiteral("R101 &modal"), report);
    auto *modeless = new QPushButton(QStringLiteral("R101 &não modal"), report);
    reportLayout->addWidget(modal);
    reportLayout->addWidget(modeless);
    layout->addWidget(report);

    m_log = new QPlainTextEdit(central);
    m_log->setReadOnly(true);
    layout->addWidget(m_log, 1);
    auto *exitButton = new QPushButton(QStringLiteral("&Sair (LibExit)"), central);
    layout->addWidget(exitButton);
    setCentralWidget(central);
    resize(520, 420);

    connect(connectButton, &QPushButton::clicked, this, &HostWindow::connectModule);
    connect(companyButton, &QPushButton::clicked, this, [this] { changeCompany(m_company->value()); });
    connect(modal, &QPushButton::clicked, this, [this] { openReport(true); });
    connect(modeless, &QPushButton::clicked, this, [this] { openReport(false); });
    connect(exitButton, &QPushButton::clicked, this, [this] {
        exitModule();
        close();
    });
}

void HostWindow::log(const QString &line)
{
    m_log->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + line);
}

bool HostWindow::call(const QString &what, const std::function<void()> &f)
{
    try {
        f();
        log(what + QStringLiteral(": ok"));
        return true;
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        log(what + QStringLiteral(": erro: ") + message);
        QMessageBox::warning(this, what, message);
        return false;
    }
}

void HostWindow::connectModule()
{
    if (call(QStringLiteral("DBSyncXE"), [this] { m_module->dbSyncXE(m_settings); }))
        m_state->setText(QStringLiteral("Conectado"));
}

void HostWindow::changeCompany(double company)
{
    if (call(QStringLiteral("SetEmpresa(%1)").arg(company), [this, company] { m_module->setEmpresa(company); }))
        m_state->setText(QStringLiteral("Conectado, empresa %1").arg(company));
}

void HostWindow::openReport(bool modal)
{
    call(modal ? QStringLiteral("R101 modal") : QStringLiteral("R101 não modal"), [this, modal] { m_module->openReport(modal); });
}

void HostWindow::exitModule()
{
    if (m_module->exited())
        return;
    if (call(QStringLiteral("LibExit"), [this] { m_module->libExit(); }))
        m_state->setText(QStringLiteral("Módulo liberado"));
}
