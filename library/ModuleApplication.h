#pragma once
// The module's application object: owns every window and object the module creates, creates the
// QApplication only when the host has none (the first time a window is needed), and keeps the
// module's windows from ending the host's event loop.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class ModuleApplication : public QObject {
    Q_OBJECT
public:
    static ModuleApplication *instance();
    // Destroys the instance: every window it still owns, then a QApplication it created.
    static void destroyInstance();

    // The "hidden window" step: makes sure a QApplication exists.
    void ensureGuiApplication();
    bool createdGuiApplication() const { return m_ownApplication != nullptr; }

    // Takes ownership of a top-level window: destroyed with the application object unless
    // destroyed earlier; never quits the host's event loop when it closes.
    void adopt(QWidget *window);
    QList<QWidget *> windows() const;

private:
    ModuleApplication();
    ~ModuleApplication() override;

    QList<QPointer<QWidget>> m_windows;
    class QApplication *m_ownApplication = nullptr;
};
