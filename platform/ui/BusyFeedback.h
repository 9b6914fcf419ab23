#pragma once
// What a window shows while it works on the GUI thread: nothing for a short task, the hourglass
// once the work has taken half a second, and from two seconds a progress dialog saying what is
// being done and how far it got. The work calls step() as it goes (no thread, no timer: the
// feedback appears at the first step past each mark), and the feedback goes when the object
// does. The dialog has no "Cancelar": the work it shows cannot stop half-way.
//
// Without a widget application (a headless export) it shows nothing.

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <functional>

class QProgressDialog;

class BusyFeedback {
public:
    static constexpr qint64 kHourglassMs = 500;
    static constexpr qint64 kDialogMs = 2000;

    // `what`: the dialog's text ("Marcando 47.531 linhas..."); `total`: the steps the work
    // takes, or 0 when unknown (the bar then only shows that work goes on).
    explicit BusyFeedback(const QString &what, qint64 total = 0);
    ~BusyFeedback();
    BusyFeedback(const BusyFeedback &) = delete;
    BusyFeedback &operator=(const BusyFeedback &) = delete;

    // The work has done `done` of its steps. Cheap enough to call for every row (a reading of
    // the monotonic clock).
    void step(qint64 done);
    // A new text for the dialog (shown when it is).
    void setText(const QString &what);

    bool showsHourglass() const { return m_hourglass; }
    QProgressDialog *dialog() const;

    // Replaces the clock (milliseconds since the work began) for tests; an empty function
    // restores the real one.
    static void setClock(std::function<qint64()> clock);

private:
    qint64 elapsed() const;

    QString m_what;
    qint64 m_total;
    int m_shown = -1;  // the bar's value
    qint64 m_paintedAt = -1;  // when the dialog was last painted
    QElapsedTimer m_timer;
    qint64 m_startedAt = 0;  // of the replaced clock
    bool m_active;
    bool m_hourglass = false;
    QPointer<QProgressDialog> m_dialog;
};
