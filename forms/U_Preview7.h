#pragma once
// TCF_Preview7: the module's preview window for reports of the report engine. The opener sets
// the report's device to "Screen", creates the window, stores it in CF_Preview7, calls Execute
// (which shows it modally until the user closes it) and releases it afterwards.

#include <QDialog>

class Report;

class TCF_Preview7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Preview7(QWidget *owner = nullptr);
    ~TCF_Preview7() override;

    // Attaches the report to the viewer and shows the window modally; returns when it closes.
    void Execute(Report *report);

    // True once the pages were generated into the viewer during the current showing.
    bool Executed = false;
};

// The current preview window, set by whoever opens one.
extern TCF_Preview7 *CF_Preview7;
