/*
 * Works out where each band lies on the designer's page and which band is under a given height;
 * the designer places items relative to these bands.
 */
#include "DesignerLayout.h"

#include <algorithm>

namespace {
// A form of a thousand rows would make a designer page of metres; past this many, the
// rows the printer adds are not worth drawing.
constexpr int MostRowsDrawn = 60;
} // namespace

// Bands other than the page footer stack from the top margin in template order, each taking Height
// × Rows. Example: top margin 1000, a header 1500 high and a detail 800 high with 5 rows give
// header 1000–2500 and detail 2500–6500.
QList<BandPlacement> LayOutBands(const ReportTemplate &report)
{
    QList<BandPlacement> placements;
    const PageSetup &page = report.Page();
    int top = page.MarginTop;
    const ReportBand *footer = nullptr;
    for (const ReportBand &band : report.Bands()) {
        if (band.Kind == BandKind::PageFooter) {
            footer = &band;
            continue;
        }
        BandPlacement placement;
        placement.Kind = band.Kind;
        placement.Top = top;
        placement.Height = band.Height;
        // RowsPerPage of 0 or 1 leaves Rows at 1; above 60 only 60 are drawn.
        if (band.Kind == BandKind::Detail && band.RowsPerPage > 1)
            placement.Rows = std::min(band.RowsPerPage, MostRowsDrawn);
        top = placement.Bottom();
        placements.append(placement);
    }
    if (footer) {
        BandPlacement placement;
        placement.Kind = BandKind::PageFooter;
        placement.Height = footer->Height;
        // The larger of the two tops: the footer is pushed below the other bands when they reach
        // past its place above the margin.
        placement.Top = std::max(top, page.PaperHeight() - page.MarginBottom - footer->Height);
        placements.append(placement);
    }
    return placements;
}

std::optional<BandPlacement> BandAt(const QList<BandPlacement> &placements, int y)
{
    // The range ends at Top + Height, not Bottom(), so only the band's first row matches.
    for (const BandPlacement &placement : placements)
        if (y >= placement.Top && y < placement.Top + placement.Height)
            return placement;
    return std::nullopt;
}

QPoint BandOrigin(const ReportTemplate &report, const BandPlacement &placement)
{
    return QPoint(report.Page().MarginLeft, placement.Top);
}

QString BandTitle(BandKind kind)
{
    switch (kind) {
    case BandKind::ReportHeader:
        return QStringLiteral("报表头");
    case BandKind::PageHeader:
        return QStringLiteral("页眉");
    case BandKind::Detail:
        return QStringLiteral("明细");
    case BandKind::PageFooter:
        return QStringLiteral("页脚");
    case BandKind::ReportFooter:
        return QStringLiteral("报表尾");
    }
    return QString();
}
