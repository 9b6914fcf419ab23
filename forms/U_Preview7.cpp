#include "forms/U_Preview7.h"

#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/AppServices.h"

#include <QVBoxLayout>

TCF_Preview7 *CF_Preview7 = nullptr;

TCF_Preview7::TCF_Preview7(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CF_Preview7"));
    setWindowTitle(QStringLiteral("Visualização"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *viewer = new ReportViewer(this);
    viewer->setObjectName(QStringLiteral("ppViewer1"));
    layout->addWidget(viewer);
    resize(941, 658);
}

TCF_Preview7::~TCF_Preview7()
{
    if (CF_Preview7 == this)
        CF_Preview7 = nullptr;
}

void TCF_Preview7::Execute(Report *report)
{
    auto *viewer = findChild<ReportViewer *>(QStringLiteral("ppViewer1"));
    viewer->setReport(report);
    Executed = false;
    AppServices::guarded([&] {
        report->print();
        Executed = true;
    });
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}
