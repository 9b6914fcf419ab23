#include "host/HostWindow.h"

#include "host/HostSettings.h"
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
#include <cstdio>
#include <functional>

namespace {

QPushButton *button(const QString &caption, const QString &exportName, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setToolTip(exportName);
    return b;
}

}  // namespace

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
    auto *connectButton = button(QStringLiteral("&Conectar ao banco de dados"), QStringLiteral("DBSyncXE"), session);
    connectButton->setObjectName(QStringLiteral("hostConnect"));
    sessionLayout->addRow(connectButton);
    auto *companyRow = new QHBoxLayout;
    m_company = new QDoubleSpinBox(session);
    m_company->setObjectName(QStringLiteral("hostCompany"));
    m_company->setDecimals(0);
    m_company->setRange(0, 999999);
    // The company the settings connect with, until the operator changes it.
    m_company->setValue(HostSettings::defaultCompany(m_settings));
    m_companyButton = button(QStringLiteral("&Trocar de empresa"), QStringLiteral("SetEmpresa"), session);
    companyRow->addWidget(m_company);
    companyRow->addWidget(m_companyButton);
    sessionLayout->addRow(QStringLiteral("Empresa:"), companyRow);
    layout->addWidget(session);

    auto *report = new QGroupBox(QStringLiteral("Relatórios"), central);
    auto *reportLayout = new QHBoxLayout(report);
    const QString open = QStringLiteral("Ex_F_RResumoDesclassificacoesRastreabilidade");
    m_modal = button(QStringLiteral("Abrir o R101 (&modal)"), open + QStringLiteral(" (modal)"), report);
    m_modeless = button(QStringLiteral("Abrir o R101 (&não modal)"), open + QStringLiteral(" (não modal)"), report);
    reportLayout->addWidget(m_modal);
    reportLayout->addWidget(m_modeless);
    layout->addWidget(report);

    m_log = new QPlainTextEdit(central);
    m_log->setReadOnly(true);
    layout->addWidget(m_log, 1);
    auto *exitButton = button(QStringLiteral("&Sair"), QStringLiteral("LibExit"), central);
    layout->addWidget(exitButton);
    setCentralWidget(central);
    resize(520, 420);
    updateButtons();

    connect(connectButton, &QPushButton::clicked, this, &HostWindow::connectModule);
    connect(m_companyButton, &QPushButton::clicked, this, [this] { changeCompany(m_company->value()); });
    connect(m_modal, &QPushButton::clicked, this, [this] { openReport(true); });
    connect(m_modeless, &QPushButton::clicked, this, [this] { openReport(false); });
    connect(exitButton, &QPushButton::clicked, this, [this] {
        exitModule();
        close();
    });
}

void HostWindow::log(const QString &line)
{
    m_log->appendPlainText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss ")) + line);
    // Also for whoever scripted the window (--run): what happened, in order.
    std::fprintf(stderr, "r101-host: %s\n", qPrintable(line));
    std::fflush(stderr);
}

void HostWindow::updateButtons()
{
    const bool usable = m_connected && !m_module->exited();
    for (QPushButton *b : {m_companyButton, m_modal, m_modeless})
        b->setEnabled(usable);
}

bool HostWindow::call(const QString &what, const QString &exportName, const std::function<void()> &f)
{
    try {
        f();
        log(QStringLiteral("%1 (%2): ok").arg(what, exportName));
        return true;
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        log(QStringLiteral("%1 (%2): erro: %3").arg(what, exportName, message));
        if (failed)
            failed(what);
        QMessageBox::warning(this, what, message);
        return false;
    }
}

bool HostWindow::connectModule()
{
    m_connected = call(QStringLiteral("Conectar"), QStringLiteral("DBSyncXE"), [this] { m_module->dbSyncXE(m_settings); });
    m_state->setText(m_connected ? QStringLiteral("Conectado, empresa %1").arg(HostSettings::defaultCompany(m_settings))
                                 : QStringLiteral("Sem conexão: a conexão falhou"));
    updateButtons();
    return m_connected;
}

bool HostWindow::changeCompany(double company)
{
    if (!call(QStringLiteral("Trocar de empresa para %1").arg(company), QStringLiteral("SetEmpresa"),
              [this, company] { m_module->setEmpresa(company); }))
        return false;
    m_company->setValue(company);
    m_state->setText(QStringLiteral("Conectado, empresa %1").arg(company));
    return true;
}

bool HostWindow::openReport(bool modal)
{
    const QString what = modal ? QStringLiteral("Abrir o R101 (modal)") : QStringLiteral("Abrir o R101 (não modal)");
    if (!m_connected || m_module->exited()) {
        // The exports' order: connect first. Opening the form unconnected would only show its
        // empty line list behind the module's own error.
        log(what + QStringLiteral(": recusado: conecte-se ao banco de dados primeiro"));
        if (failed)
            failed(what);
        return false;
    }
    return call(what, QStringLiteral("Ex_F_RResumoDesclassificacoesRastreabilidade"),
                [this, modal] { m_module->openReport(modal); });
}

bool HostWindow::exitModule()
{
    if (m_module->exited())
        return true;
    const bool done = call(QStringLiteral("Sair"), QStringLiteral("LibExit"), [this] { m_module->libExit(); });
    if (done)
        m_state->setText(QStringLiteral("Módulo liberado"));
    m_connected = false;
    updateButtons();
    return done;
}
