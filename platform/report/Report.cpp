#include "platform/report/Report.h"

#include "platform/core/Errors.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportItem.h"
#include "platform/report/ReportSubReport.h"
#include "platform/core/UserChoices.h"

#include <QDir>

namespace {

struct PaperEntry {
    int code;
    QPageSize::PageSizeId id;
};

constexpr PaperEntry kPapers[] = {
    {Report::PaperLetter, QPageSize::Letter}, {Report::PaperLegal, QPageSize::Legal}, {Report::PaperA3, QPageSize::A3},
    {Report::PaperA4, QPageSize::A4},         {Report::PaperA5, QPageSize::A5},
};

QPageSize::PageSizeId pageSizeId(int code)
{
    for (const PaperEntry &paper : kPapers) {
        if (paper.code == code)
            return paper.id;
    }
    return QPageSize::Custom;
}

}  // namespace

Report::Report(QObject *parent) : QObject(parent)
{
    for (int kind = ReportBand::Title; kind <= ReportBand::Footer; ++kind)
        m_bands[kind] = new ReportBand(ReportBand::Kind(kind), this);
}

Report::~Report() = default;

QString Report::defaultFileName() const
{
    if (QDir::isAbsolutePath(m_defaultFileName))
        return m_defaultFileName;
    return UserChoices::proposedPath(m_defaultFileName);
}

void Report::setPaperSize(int paperCode)
{
    if (pageSizeId(paperCode) == QPageSize::Custom)
        throw ModuleError(QStringLiteral("O tamanho de papel %1 não é conhecido pelo gerador de relatórios.").arg(paperCode));
    m_paperSize = paperCode;
}

QPageSize Report::pageSize() const
{
    return QPageSize(pageSizeId(m_paperSize));
}

QSizeF Report::pageSizeMm() const
{
    const QSizeF portrait = pageSize().size(QPageSize::Millimeter);
    return m_orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

double Report::printableWidthMm() const
{
    return pageSizeMm().width() - m_marginsMm.left() - m_marginsMm.right();
}

ReportUnits Report::units() const
{
    if (const Report *parent = parentReport())
        return parent->units();
    return m_units;
}

void Report::setDeviceType(const QString &deviceType)
{
    if (deviceType != screenDevice() && deviceType != printerDevice())
        throw ModuleError(QStringLiteral("\"%1\" não é um tipo de dispositivo do gerador de relatórios; use \"%2\" ou \"%3\".")
                              .arg(deviceType, screenDevice(), printerDevice()));
    m_deviceType = deviceType;
}

ReportBand *Report::band(ReportBand::Kind kind) const
{
    return m_bands[kind];
}

ReportItem *Report::findItem(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    return findChild<ReportItem *>(name);
}

Report *Report::parentReport() const
{
    if (auto *sub = qobject_cast<ReportSubReport *>(parent()))
        return sub->report();
    return nullptr;
}

void Report::generate()
{
    ReportGenerator generator(*this);
    m_document = generator.run();
    emit generated();
}

void Report::clearPages()
{
    m_document.reset();
}
