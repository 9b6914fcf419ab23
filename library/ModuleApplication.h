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

    // The "hidden window" step: makes sure an application object exists. When the host made
    // none and the process has no display (no DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM), the
    // QApplication created here uses the offscreen platform: without it Qt would abort the host.
    void ensureGuiApplication();
    bool createdGuiApplication() const { return m_ownApplication != nullptr; }
    // True when the module chose the offscreen platform because the process has no display.
    bool withoutDisplay() const { return m_withoutDisplay; }

    // Raise a ModuleError naming what is missing, instead of letting Qt abort the host, when
    // `what` cannot run here: windows need a QApplication and a display; the PDF's fonts need
    // at least a QGuiApplication.
    void requireWindows(const QString &what) const;
    void requireFonts(const QString &what) const;

    // Takes ownership of a top-level window: destroyed with the application object unless
    // destroyed earlier; never quits the host's event loop when it closes.
    void adopt(QWidget *window);
    QList<QWidget *> windows() const;

private:
    ModuleApplication();
    ~ModuleApplication() override;

    QList<QPointer<QWidget>> m_windows;
    class QApplication *m_ownApplication = nullptr;
    bool m_withoutDisplay = false;
};
