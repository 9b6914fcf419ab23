#include "library/ModuleApplication.h"

#include "platform/core/Errors.h"
#include "platform/ui/QtTranslation.h"

#include <QApplication>

namespace {

ModuleApplication *s_instance = nullptr;

}  // namespace

ModuleApplication *ModuleApplication::instance()
{
    if (!s_instance)
        s_instance = new ModuleApplication;
    return s_instance;
}

void ModuleApplication::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

ModuleApplication::ModuleApplication()
{
    setObjectName(QStringLiteral("ModuleApplication"));
}

ModuleApplication::~ModuleApplication()
{
    // Widgets can only go while an application object exists; at process exit, after the
    // host's application is gone, the process takes them with it.
    if (QCoreApplication::instance()) {
        for (const QPointer<QWidget> &w : std::as_const(m_windows))
            delete w.data();
    }
    m_windows.clear();
    delete m_ownApplication;
}

void ModuleApplication::ensureGuiApplication()
{
    if (QCoreApplication::instance()) {
        // The module's windows, and Qt's dialogs it opens, speak the plant's language in a
        // host's application too, whatever locale the host process runs under.
        QtTranslation::usePortuguese(QCoreApplication::instance());
        return;
    }
    // The same rule as r101-host's: a platform the host's environment names is used as named;
    // with no display and no platform named, offscreen. Passed as an argument so the host's
    // environment stays as the host left it.
    m_withoutDisplay = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    // The application's arguments must outlive it.
    static char name[] = "r101";
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char *argv[4];
    static int argc;
    argc = 0;
    argv[argc++] = name;
    if (m_withoutDisplay) {
        argv[argc++] = platformOption;
        argv[argc++] = offscreen;
    }
    argv[argc] = nullptr;
    m_ownApplication = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // The print and save dialogs are Qt's: they speak Portuguese too, and the calendar names
    // Brazil's months and starts its weeks on Sunday, whatever the process locale.
    QtTranslation::usePortuguese(m_ownApplication);
}

namespace {

QString applicationClassName()
{
    return QString::fromLatin1(QCoreApplication::instance()->metaObject()->className());
}

}  // namespace

void ModuleApplication::requireWindows(const QString &what) const
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw ModuleError(QStringLiteral("%1 precisa de uma aplicação Qt com janelas (QApplication), mas o programa "
                                         "hospedeiro criou um %2.")
                              .arg(what, applicationClassName()));
    if (m_withoutDisplay)
        throw ModuleError(QStringLiteral("%1 precisa de uma tela, e este processo não tem nenhuma (DISPLAY e "
                                         "WAYLAND_DISPLAY não estão definidas). Para gerar o relatório sem tela, use "
                                         "R101_ExportPdf ou R101_ExportXlsx.")
                              .arg(what));
}

void ModuleApplication::requireFonts(const QString &what) const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw ModuleError(QStringLiteral("%1 precisa das fontes de uma aplicação Qt gráfica (QGuiApplication ou "
                                         "QApplication), mas o programa hospedeiro criou um %2.")
                              .arg(what, applicationClassName()));
}

void ModuleApplication::adopt(QWidget *window)
{
    window->setAttribute(Qt::WA_QuitOnClose, false);
    m_windows.removeAll(nullptr);
    m_windows.append(window);
}

QList<QWidget *> ModuleApplication::windows() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &w : m_windows) {
        if (w)
            out << w.data();
    }
    return out;
}
