/*
 * Draws each toolbar icon with QPainter on a 24-unit grid and packs the results into one QIcon.
 * MakeDesignerIcon makes a transparent pixmap for device pixel ratios 1 and 2 and has Draw paint
 * the same shapes into each, so both sizes match. Draw switches on the icon and uses shared
 * helpers for pens, centred letters, turning arrows, alignment bars and magnifiers. The helpers
 * that change the painter's transform save and restore it, so later drawing starts again from the
 * plain grid.
 */
#include "DesignerIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
const QColor Ink(0x37, 0x47, 0x4f);
const QColor Accent(0x1e, 0x88, 0xe5);
const QColor Soft(0xbb, 0xde, 0xfb);
const QColor Danger(0xd3, 0x2f, 0x2f);

// Widths are in grid units, so on the ratio-2 pixmap a 1.6 pen covers 3.2 device pixels.
QPen Stroke(const QColor &color, double width = 1.6)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// The pixel size is truncated to an int (13.7 would give 13). If the named family is not
// installed, Qt's font matching picks another, so the letter's look can vary between machines.
void Letter(QPainter &painter, const QRectF &box, const QString &text, double size, const QColor &color,
            bool bold)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(int(size));
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

void Arrow(QPainter &painter, bool forward)
{
    // A turning arrow: back (undo) bends to the left, forward (redo) to the right.
    painter.save();
    // Translating by 24 and then scaling x by -1 maps x to 24 - x, so the tip at x = 6 lands at x
    // = 18 and the curve bends the other way.
    if (forward) {
        painter.translate(24, 0);
        painter.scale(-1, 1);
    }
    painter.setPen(Stroke(Ink, 2));
    QPainterPath path;
    // The curve rises from (19, 18) to the tip at (6, 9); the two short lines after it form the
    // arrowhead at that tip.
    path.moveTo(19, 18);
    path.cubicTo(19, 10, 14, 8, 6, 9);
    painter.drawPath(path);
    painter.drawLine(QPointF(6, 9), QPointF(10, 5));
    painter.drawLine(QPointF(6, 9), QPointF(10, 13));
    painter.restore();
}

void Bars(QPainter &painter, bool vertical, int alignment)
{
    // Two bars of different lengths lined up at one side or their middles, and the
    // guide they line up on.
    painter.save();
    // Rotating 90 degrees and then translating by 24 maps (x, y) to (24 - y, x). The vertical
    // guide at x = g becomes a horizontal guide at y = g, so alignment 0 gives top and alignment 2
    // gives bottom.
    if (vertical) {
        painter.translate(24, 0);
        painter.rotate(90);
    }
    // Alignment 0, 1 and 2 put the guide at 4, 12 and 20, and any other value acts as 2. For
    // alignment 1, the 15-long bar spans 4.5 to 19.5 and the 9-long bar spans 7.5 to 16.5. For
    // alignment 2, they start at 5 and 11.
    const double guide = alignment == 0 ? 4 : alignment == 1 ? 12 : 20;
    auto bar = [&](double top, double length) {
        const double left = alignment == 0 ? guide : alignment == 1 ? guide - length / 2 : guide - length;
        painter.fillRect(QRectF(left, top, length, 5), Soft);
        painter.setPen(Stroke(Accent, 1.2));
        painter.drawRect(QRectF(left, top, length, 5));
    };
    // Both bars are 5 tall, at y 5 and 14, so they leave a gap of 4 between them.
    bar(5, 15);
    bar(14, 9);
    painter.setPen(Stroke(Ink, 1.6));
    painter.drawLine(QPointF(guide, 2), QPointF(guide, 22));
    painter.restore();
}

void Magnifier(QPainter &painter, int sign)
{
    painter.setPen(Stroke(Ink, 2));
    painter.drawEllipse(QPointF(10, 10), 6, 6);
    painter.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
    painter.setPen(Stroke(Accent, 1.8));
    painter.drawLine(QPointF(7, 10), QPointF(13, 10));
    // A positive sign adds the upright stroke, which turns the minus into a plus; zero or a
    // negative sign leaves the minus.
    if (sign > 0)
        painter.drawLine(QPointF(10, 7), QPointF(10, 13));
}

// Each pixmap gets a fresh QPainter, so every case begins with the default pen and no brush; a
// case sets only what it needs.
void Draw(QPainter &painter, DesignerIcon icon)
{
    switch (icon) {
    case DesignerIcon::Save:
        painter.setPen(Stroke(Ink));
        painter.setBrush(Soft);
        painter.drawRoundedRect(QRectF(4, 4, 16, 16), 2, 2);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(8, 4, 8, 5));
        painter.drawRect(QRectF(7, 13, 10, 7));
        break;
    case DesignerIcon::Preview:
        painter.setPen(Stroke(Ink));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(4, 3, 12, 16));
        painter.setPen(Stroke(Accent, 1.2));
        // Three short rules stand for text on the page. The lens drawn after them has a white
        // brush, so it covers the page corner it overlaps.
        for (double y : {7.0, 10.0, 13.0})
            painter.drawLine(QPointF(7, y), QPointF(13, y));
        painter.setPen(Stroke(Ink, 2));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(15, 15), 4, 4);
        painter.drawLine(QPointF(18, 18), QPointF(21, 21));
        break;
    case DesignerIcon::Undo:
        Arrow(painter, false);
        break;
    case DesignerIcon::Redo:
        Arrow(painter, true);
        break;
    case DesignerIcon::Text:
        Letter(painter, QRectF(2, 1, 20, 22), QStringLiteral("A"), 18, Ink, true);
        painter.setPen(Stroke(Accent, 1.6));
        painter.drawLine(QPointF(5, 21), QPointF(19, 21));
        break;
    case DesignerIcon::Field:
        painter.setPen(Stroke(Accent, 1.8));
        // Two open brackets either side of the letter.
        painter.drawPolyline(QPolygonF({QPointF(7, 4), QPointF(4, 4), QPointF(4, 20), QPointF(7, 20)}));
        painter.drawPolyline(QPolygonF({QPointF(17, 4), QPointF(20, 4), QPointF(20, 20), QPointF(17, 20)}));
        Letter(painter, QRectF(4, 3, 16, 18), QStringLiteral("d"), 13, Ink, true);
        break;
    case DesignerIcon::Picture:
        painter.setPen(Stroke(Ink));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(3, 5, 18, 14), 1.5, 1.5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Accent);
        painter.drawPolygon(
            QPolygonF({QPointF(5, 17), QPointF(10, 10), QPointF(14, 15), QPointF(16, 13), QPointF(19, 17)}));
        painter.setBrush(QColor(0xff, 0xb3, 0x00));
        painter.drawEllipse(QPointF(16, 9), 1.8, 1.8);
        break;
    case DesignerIcon::Line:
        painter.setPen(Stroke(Ink, 2));
        painter.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    case DesignerIcon::Rectangle:
        painter.setPen(Stroke(Ink, 1.8));
        painter.setBrush(Soft);
        painter.drawRect(QRectF(4, 6, 16, 12));
        break;
    case DesignerIcon::Delete:
        painter.setPen(Stroke(Danger, 2.4));
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case DesignerIcon::AlignLeft:
        Bars(painter, false, 0);
        break;
    case DesignerIcon::AlignHorizontalCenter:
        Bars(painter, false, 1);
        break;
    case DesignerIcon::AlignRight:
        Bars(painter, false, 2);
        break;
    case DesignerIcon::AlignTop:
        Bars(painter, true, 0);
        break;
    case DesignerIcon::AlignVerticalCenter:
        Bars(painter, true, 1);
        break;
    case DesignerIcon::AlignBottom:
        Bars(painter, true, 2);
        break;
    case DesignerIcon::SameWidth:
    case DesignerIcon::SameHeight:
    case DesignerIcon::SameSize: {
        painter.setPen(Stroke(Accent, 1.2));
        painter.setBrush(Soft);
        // SameWidth gives boxes of 16×4 and 16×5 with a horizontal rule at y 22. SameHeight gives
        // 9×7 and 12×7 with an upright rule at x 22. SameSize gives 16×7 twice and no rule.
        const bool width = icon != DesignerIcon::SameHeight;
        const bool height = icon != DesignerIcon::SameWidth;
        painter.drawRect(QRectF(3, 3, width ? 16 : 9, height ? 7 : 4));
        painter.drawRect(QRectF(5, 13, width ? 16 : 12, height ? 7 : 5));
        painter.setPen(Stroke(Ink, 1.4));
        if (width && !height)
            painter.drawLine(QPointF(3, 22), QPointF(21, 22));
        if (height && !width)
            painter.drawLine(QPointF(22, 3), QPointF(22, 20));
        break;
    }
    case DesignerIcon::ZoomIn:
        Magnifier(painter, 1);
        break;
    case DesignerIcon::ZoomOut:
        Magnifier(painter, -1);
        break;
    case DesignerIcon::FitWidth:
        painter.setPen(Stroke(Ink, 1.6));
        painter.drawLine(QPointF(3, 4), QPointF(3, 20));
        painter.drawLine(QPointF(21, 4), QPointF(21, 20));
        painter.setPen(Stroke(Accent, 1.8));
        painter.drawLine(QPointF(6, 12), QPointF(18, 12));
        painter.drawPolyline(QPolygonF({QPointF(9, 9), QPointF(6, 12), QPointF(9, 15)}));
        painter.drawPolyline(QPolygonF({QPointF(15, 9), QPointF(18, 12), QPointF(15, 15)}));
        break;
    }
}
} // namespace

QIcon MakeDesignerIcon(DesignerIcon icon)
{
    QIcon result;
    for (const double ratio : {1.0, 2.0}) {
        // At ratio 2 the pixmap is 48×48 device pixels, but setting its ratio keeps the painter's
        // coordinates at 24×24, so Draw needs no scaling.
        QPixmap pixmap(int(24 * ratio), int(24 * ratio));
        pixmap.setDevicePixelRatio(ratio);
        // A new QPixmap's contents are undefined, so it is cleared before anything is drawn on it.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        Draw(painter, icon);
        // Painting is ended before the pixmap is added to the icon. QIcon then chooses between the
        // two pixmaps by the screen's scale.
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}
