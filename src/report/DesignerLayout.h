#pragma once

#include "report/ReportTemplate.h"

#include <QList>
#include <QPoint>

#include <optional>

// Where the designer draws each band on the paper, in hundredths of a millimetre from
// the paper's top-left corner. The bands follow each other from the top margin as they
// do on the first printed page; a detail band with a fixed number of rows takes the room
// of all its rows, so the operator sees the form as the printer fills it; the page footer
// sits above the bottom margin when there is room for it and right after the other bands
// otherwise.
struct BandPlacement
{
    BandKind Kind = BandKind::Detail;
    int Top = 0;
    int Height = 0;
    int Rows = 1; // rows the band takes on the paper: the detail band's fixed row count, else 1

    int Bottom() const { return Top + Height * Rows; }
};

QList<BandPlacement> LayOutBands(const ReportTemplate &report);

// The band whose first row holds the point (paper coordinates); none in the room between
// bands, in the padding rows of a detail band and outside the paper's bands.
std::optional<BandPlacement> BandAt(const QList<BandPlacement> &placements, int y);

// The band's top-left corner on the paper: items are placed from there.
QPoint BandOrigin(const ReportTemplate &report, const BandPlacement &placement);

// What the designer calls a band, in the operator's words.
QString BandTitle(BandKind kind);
