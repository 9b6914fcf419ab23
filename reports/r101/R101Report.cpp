#include "reports/r101/R101Report.h"

#include "platform/core/Logging.h"
#include "platform/report/ReportGraphicItems.h"
#include "platform/report/ReportTextItems.h"
#include "platform/report/ReportValueFormat.h"
#include "platform/core/FormatSettings.h"
#include "reports/r101/R101Layout.h"
#include "session/ServerLookups.h"

namespace {

// Width of a shape, or nothing when the name is missing or not a shape.
void setShapeWidth(Report &report, const QString &name, double width)
{
    if (auto *shape = report.findItem<ReportShape>(name))
        shape->setWidth(width);
}

// The origin group's title and its grey row over the printed origin columns: `accumulated` is
// the sum of their frames' widths, `originEnd` where the last of them ends (mm, 0 for none).
void fitOriginTitle(Report &report, double accumulated, double originEnd)
{
    const double width = accumulated - accumulated * 1.5 / 100;
    ReportItem *title = report.findItem(QStringLiteral("ppTitProc"));
    ReportItem *band = report.findItem(QStringLiteral("ppTipoCondenacoes"));
    ReportItem *titleLabel = report.findItem(QStringLiteral("ppLblProcedencia"));
    if (title && band && titleLabel) {
        title->setWidth(width);
        band->setWidth(width);
        // 98.5 % of the frames' widths, which overlap, misses the last column's edge by up to a
        // millimetre: the title and its grey row end where their last column ends.
        if (originEnd > title->leftMm()) {
            title->setWidthMm(originEnd - title->leftMm());
            band->setWidthMm(originEnd - band->leftMm());
        }
        titleLabel->setLeft(title->left() + title->width() / 2 - titleLabel->width() / 2);
    }
}

}  // namespace

R101Report::R101Report(Connection *connection)
    : data(connection),
      lotsPipeline(&data.cds_Relatorio),
      legendPipeline(&data.cdsLegendaHabilitacao),
      logoSource([](double codigoEmpresa) { return LogotipoEmpresa(codigoEmpresa); })
{
    R101Layout::build(ppRelatorio, &lotsPipeline, &legendPipeline);
    ppRelatorio.beforePrint = [this] { ppRelatorioBeforePrint(); };
    ppRelatorio.headerBand()->beforePrint = [this] { ppHeaderBand1BeforePrint(); };
    ppRelatorio.summaryBand()->beforePrint = [this] { ppSummaryBand1BeforePrint(); };
}

void R101Report::loadLots()
{
    data.loadLots(chosenLine(), chosenDate());
}

void R101Report::readEmissionSwitch(double codigoEmpresa)
{
    lineCompany = codigoEmpresa;
    ImprimiDataEmissao = data.emissionDateSwitch(codigoEmpresa);
}

void R101Report::MontaColunas()
{
    Report &r = ppRelatorio;
    // Every run starts from the designed layout: an earlier run's TOTAL widening, in whichever
    // slot it fell, and its captions must not leak into this one.
    R101Layout::restoreDesignedSlots(r);

    data.openHeaderRows(chosenLine(), chosenDate());
    double accumulated = 0;
    vTotal.fill(0);

    // Shown on every run: the reason slots and the first origin slot (TOTAL's on a day with
    // no carcass); the further origin slots only for the rows that reach them.
    for (int n = 1; n <= R101Layout::SlotCount; ++n) {
        for (const QString &name : R101Layout::slotItemNames(n)) {
            if (ReportItem *item = r.findItem(name))
                item->setVisible(n <= R101Layout::FirstOriginSlot);
        }
    }

    Query &rows = data.Q_SiglasCabecalho;
    // Where the last printed origin column ends (mm); 0 when none is printed.
    double originEnd = 0;
    int p = 1;
    for (rows.first(); !rows.eof(); rows.next(), ++p) {
        const QString cabecalho = rows.value(QStringLiteral("CABECALHO")).toString();
        const bool origin = rows.value(QStringLiteral("TIPO_GRUPO")).toString() != QLatin1String("M");
        auto *caption = r.findItem<ReportLabel>(QStringLiteral("lblMtv%1").arg(p));
        auto *captionFrame = r.findItem<ReportShape>(QStringLiteral("rtlbl%1").arg(p));
        if (p <= R101Layout::SlotCount && caption)
            caption->setText(cabecalho);
        // The origin title starts over the first origin row: the designed first origin slot, or
        // the last reason slot on a day with one reason row fewer.
        if ((p == R101Layout::LastReasonSlot || p == R101Layout::FirstOriginSlot) && origin && captionFrame)
            accumulated = captionFrame->width();
        if (p > R101Layout::FirstOriginSlot && p <= R101Layout::SlotCount) {
            for (const QString &name : R101Layout::slotItemNames(p)) {
                if (ReportItem *item = r.findItem(name))
                    item->setVisible(true);
            }
            if (origin && captionFrame)
                accumulated += captionFrame->width();
        }
        if (cabecalho == QLatin1String("TOTAL")) {
            setShapeWidth(r, QStringLiteral("rtTxt%1").arg(p), R101Layout::TotalWidth);
            setShapeWidth(r, QStringLiteral("ppTot%1").arg(p), R101Layout::TotalWidth);
            if (captionFrame) {
                accumulated -= captionFrame->width();
                captionFrame->setWidth(R101Layout::TotalWidth);
                accumulated += captionFrame->width();
            }
        }
        if (origin && p >= R101Layout::LastReasonSlot && p <= R101Layout::SlotCount && captionFrame)
            originEnd = captionFrame->geometryMm().right();
    }

    fitOriginTitle(r, accumulated, originEnd);
}

void R101Report::PreencheQuantidades()
{
    data.preencheQuantidades(chosenLine(), chosenDate());
}

void R101Report::ppRelatorioBeforePrint()
{
    auto *logo = ppRelatorio.findItem<ReportImage>(QStringLiteral("ppImage1"));
    if (!logo || !logo->isVisible())
        return;
    // Fetched at most once per company, even when it fails or there is none. The letterhead is
    // that of the company owning the line: a run for another company's line drops the logo it
    // holds before fetching that company's, so no report mixes two companies' letterheads.
    if (logo->tag() != 0 && m_logoCompany == lineCompany)
        return;
    if (logo->tag() != 0)
        logo->setPicture(QImage());
    logo->setTag(1);
    m_logoCompany = lineCompany;
    try {
        const QImage picture = logoSource ? logoSource(lineCompany) : QImage();
        logo->setPicture(picture.copy());
    } catch (const std::exception &e) {
        // The report prints without the letterhead; the reason goes to the log only.
        qCWarning(R101Log::report, "relatório sem o logotipo da empresa %g: %s", lineCompany, e.what());
    } catch (...) {
        qCWarning(R101Log::report, "relatório sem o logotipo da empresa %g: falha de tipo desconhecido.", lineCompany);
    }
}

void R101Report::ppHeaderBand1BeforePrint()
{
    for (const char *name : {"ppLabel3", "ppSystemVariable1"}) {
        if (ReportItem *item = ppRelatorio.findItem(QLatin1String(name)))
            item->setVisible(ImprimiDataEmissao);
    }
}

void R101Report::ppSummaryBand1BeforePrint()
{
    // The lots' TOTAL1 ... TOTAL19 are not written here: they would only receive vTotal, which
    // holds 0 (see the header), and the statement gives them 0 already.
    data.openLegend(chosenLine(), chosenDate());
    R101Layout::showUnprintedRows(ppRelatorio, unprintedRowsNote());
}

QString R101Report::unprintedRowsNote()
{
    Query &rows = data.Q_SiglasCabecalho;
    if (!rows.active())
        return {};
    QStringList parts;
    int p = 1;
    for (rows.first(); !rows.eof(); rows.next(), ++p) {
        if (p <= R101Layout::SlotCount)
            continue;
        const QString total = formatReportValue(data.dayTotal(p), QStringLiteral("#,0.0;-#,0.0"), FormatSettings::global());
        // A no-break space: a wrapped note never parts a row's name from its total.
        parts << rows.value(QStringLiteral("CABECALHO")).toString() + QChar(0x00A0) + total;
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("Não exibidas por falta de espaço: ") + parts.join(QStringLiteral(" · "));
}
