#pragma once

#include "report/ReportUnits.h"

#include <QColor>
#include <QString>

// What a receipt template is made of. Positions and sizes are hundredths of a
// millimetre (see ReportUnits.h), relative to the top-left corner of the item's band,
// whose left edge is the page's left margin.

enum class ItemKind { Text, Picture, Line, Rectangle };

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

// How a picture fills its box: KeepAspect scales it as large as fits without distorting
// it and centres it (a logo or a QR code); Stretch fills the box exactly.
enum class PictureFit { KeepAspect, Stretch };

enum class LineStyle { Solid, Dash, Dot };

// Sides of a text or picture item that carry a border; combine with |.
enum BorderSide : int {
    NoBorder = 0,
    LeftBorder = 1,
    TopBorder = 2,
    RightBorder = 4,
    BottomBorder = 8,
    AllBorders = 15,
};

// TrueType fonts (fonts-wqy-zenhei, fonts-arphic-uming) whose every glyph maps back to
// one character: a PDF's text layer then reads exactly what was printed.
inline const QString SansFamily = QStringLiteral("WenQuanYi Zen Hei");
inline const QString SerifFamily = QStringLiteral("AR PL UMing CN");

struct ReportFont
{
    QString Family = SansFamily;
    int Size = 900; // hundredths of a point
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const ReportFont &) const = default;
};

// One item of a band. A single record for every kind keeps the designer's property panel
// and the file format simple; each kind uses the fields its comment names.
struct ReportItem
{
    ItemKind Kind = ItemKind::Text;
    QString Name; // unique in its template (letters, digits, '_'; not starting with a digit)
    int X = 0;
    int Y = 0;
    int Width = 0; // a Line runs from (X, Y) to (X + Width, Y + Height)
    int Height = 0;

    // Text: the text with [d.field], [s.field], [Page] and [Pages] references (see
    // TextFormatter.h); Format applies to references that carry no format of their own.
    QString Text;
    QString Format;
    ReportFont Font;
    QColor Color = Qt::black;
    HorizontalAlignment Align = HorizontalAlignment::Left;
    VerticalAlignment VAlign = VerticalAlignment::Top;
    bool WordWrap = false;
    bool Vertical
        = false; // one character under the other, blanks left out, as copy labels run down a receipt's edge
    bool ShrinkToFit = false; // a smaller font when the text would not fit (long addresses)
    int Padding = 0;          // inside the box, on every side

    // Picture: the picture of File (relative to the program's folder unless absolute) or
    // of the file named by Field ("s.Logo"), unless one is set by name before preparing.
    QString File;
    QString Field;
    PictureFit Fit = PictureFit::KeepAspect;

    // Borders of a text or picture, strokes of a line or rectangle.
    int Borders = NoBorder;
    int LineWidth = 20;
    QColor LineColor = Qt::black;
    LineStyle Style = LineStyle::Solid;
    QColor Fill; // background of a text, picture or rectangle; invalid: none

    bool operator==(const ReportItem &) const = default;
};

// Letters, digits and '_', not starting with a digit: names the program can set by.
bool IsValidItemName(const QString &name);
