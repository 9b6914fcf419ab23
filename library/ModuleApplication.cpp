#include "library/ModuleApplication.h"

#include <QApplication>

namespace {

ModuleApplication *s_instance = nullptr;

} // namespace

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
    if (QCoreApplication::instance())
        return;
    // The application's arguments must outlive it.
    static int argc = 1;
    static char name[] = "r101";
    static char *argv[] = {name, nullptr};
    m_ownApplication = new QApplication(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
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
