/*
 * Draws one report band in the designer scene and lets its height be dragged. DesignerBandGraphic
 * paints the band's tinted first row, its edges across the whole paper, a tab in the gutter left
 * of the paper with title, height and fixed row count, and faint copies of the band for its extra
 * rows. It owns a DesignerBandHandle child that sits on the band's lower edge. Screen-pixel sizes
 * are multiplied by the scene's PixelSize, so both items announce geometry changes on ZoomChanged.
 * SetBand places both items from the page setup and placement. The handle reports drag heights to
 * the scene through PreviewBandHeight while moving and FinishBandHeight on release.
 */
#include "DesignerBandGraphic.h"

#include "report/ui/DesignerScene.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
// Multiplied by PixelSize wherever used, so it stays the same on screen at any zoom.
constexpr double GripPixels = 4.0; // half the height of a band's grip on screen
constexpr double TabPixels = 92.0; // the width of a band's tab on screen

// A cosmetic pen's width is in device pixels whatever the painter's scale; a width of 0 draws a
// one-pixel line.
QPen CosmeticPen(const QColor &color, Qt::PenStyle style = Qt::SolidLine, double width = 0)
{
    QPen pen(color, width, style);
    pen.setCosmetic(true);
    return pen;
}

// Alpha runs from 0 (invisible) to 255 (opaque).
QColor Tinted(const QColor &color, int alpha)
{
    QColor tint = color;
    tint.setAlpha(alpha);
    return tint;
}
} // namespace

DesignerBandGraphic::DesignerBandGraphic(DesignerScene *scene, BandKind kind)
    : FScene(scene)
{
    FBand.Kind = kind;
    setAcceptedMouseButtons(Qt::NoButton); // a press here starts a rubber band
    // Stacks below sibling items of default z-value.
    setZValue(-1);
    // Parented to this item, so Qt deletes the handle with the band.
    FHandle = new DesignerBandHandle(scene, this);
}

QColor DesignerBandGraphic::Color() const
{
    switch (FBand.Kind) {
    case BandKind::ReportHeader:
        return QColor(0x7e, 0x57, 0xc2);
    case BandKind::PageHeader:
        return QColor(0x1e, 0x78, 0xc8);
    case BandKind::Detail:
        return QColor(0x2e, 0x8b, 0x57);
    case BandKind::PageFooter:
        return QColor(0xd9, 0x77, 0x06);
    case BandKind::ReportFooter:
        return QColor(0x8d, 0x6e, 0x63);
    }
    // Reached only for a value outside the listed kinds.
    return Qt::gray;
}

void DesignerBandGraphic::SetBand(const ReportBand &band, const BandPlacement &placement,
                                  const PageSetup &page, const QString &title)
{
    // Must come before the fields change, because boundingRect reads FPage and FPlacement.
    prepareGeometryChange();
    FBand = band;
    FPlacement = placement;
    FPage = page;
    FTitle = title;
    // The origin is the left margin at the band's top, so x = 0 is the content's left edge and the
    // paper's left edge is at -MarginLeft.
    setPos(page.MarginLeft, placement.Top);
    // In band coordinates, the handle runs from the gutter's left edge to the paper's right edge.
    FHandle->SetGeometry(-page.MarginLeft - GutterWidth, page.PaperWidth() - page.MarginLeft,
                         placement.Height);
    update();
}

void DesignerBandGraphic::ZoomChanged()
{
    prepareGeometryChange();
    FHandle->ZoomChanged();
}

QRectF DesignerBandGraphic::TabRect() const
{
    // As wide as its name needs on screen, beside the paper, whatever the zoom.
    const double pixel = FScene->PixelSize();
    // Either 92 screen pixels or the gutter less 8 pixels, whichever is smaller. With PixelSize 10
    // that is 920 units; with PixelSize 40 the cap 2600 - 320 = 2280 wins, so the tab never leaves
    // the gutter.
    const double width = std::min(GutterWidth - 8 * pixel, TabPixels * pixel);
    return QRectF(-FPage.MarginLeft - 6 * pixel - width, 0, width,
                  std::max(double(FPlacement.Height * FPlacement.Rows), 1.0));
}

QRectF DesignerBandGraphic::boundingRect() const
{
    const double pixel = FScene->PixelSize();
    // Spans gutter and paper, plus one pixel above the top and below the last row, so lines drawn
    // on those edges are repainted.
    return QRectF(-FPage.MarginLeft - GutterWidth, -pixel, GutterWidth + FPage.PaperWidth(),
                  FPlacement.Height * FPlacement.Rows + 2 * pixel);
}

void DesignerBandGraphic::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QColor color = Color();
    const double pixel = FScene->PixelSize();
    const double height = FPlacement.Height;
    const double bottom = height * FPlacement.Rows;
    // Only the first row is filled; the padding rows are drawn separately.
    const QRectF area(0, 0, FPage.ContentWidth(), height);

    painter->fillRect(area, Tinted(color, 14));
    if (FPlacement.Rows > 1)
        PaintPaddingRows(painter);

    // The band's lower edge across the paper.
    painter->setPen(CosmeticPen(Tinted(color, 150), Qt::DashLine));
    // Drawn from the paper's left edge to its right edge, not just the content width.
    painter->drawLine(QPointF(-FPage.MarginLeft, height),
                      QPointF(FPage.PaperWidth() - FPage.MarginLeft, height));
    // The dotted line marks the bottom of the last padding row.
    if (FPlacement.Rows > 1) {
        painter->setPen(CosmeticPen(Tinted(color, 90), Qt::DotLine));
        painter->drawLine(QPointF(-FPage.MarginLeft, bottom),
                          QPointF(FPage.PaperWidth() - FPage.MarginLeft, bottom));
    }

    // The tab: a stripe in the band's colour, its name and its height.
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QRectF tab = TabRect();
    painter->setPen(Qt::NoPen);
    painter->setBrush(Tinted(color, 38));
    painter->drawRect(tab);
    painter->setBrush(color);
    // The stripe is only as tall as one row, even when the tab spans several.
    painter->drawRect(QRectF(tab.right() - 3 * pixel, tab.top(), 3 * pixel, height));

    const double padding = 4 * pixel;
    const QRectF text = tab.adjusted(padding, 3 * pixel, -6 * pixel, -pixel);
    QFont font = painter->font();
    const double line = 15 * pixel;
    // 11 screen pixels, but no taller than the tab less 2 pixels. It is clamped to at least 1 so
    // setPixelSize gets a valid size on very short bands.
    font.setPixelSize(
        std::max(1, int(std::lround(std::min(11 * pixel, std::max(tab.height() - 2 * pixel, 1.0))))));
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(color.darker(140));
    painter->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      QFontMetricsF(font).elidedText(FTitle, Qt::ElideRight, text.width()));
    // Its height below the name, and a detail band's fixed rows below that, as far as
    // the tab has room.
    QStringList details{HundredthsToText(FPlacement.Height) + QStringLiteral(" mm")};
    // Only a detail band with a fixed row count shows the "× n" line.
    if (FBand.Kind == BandKind::Detail && FBand.RowsPerPage > 0)
        details.append(QStringLiteral("× ") + QString::number(FBand.RowsPerPage));
    font.setBold(false);
    font.setPixelSize(std::max(1, int(std::lround(10 * pixel))));
    painter->setFont(font);
    painter->setPen(QColor(0x5f, 0x6b, 0x7a));
    const QFontMetricsF metrics(font);
    // Line index i is drawn only if the text area holds i + 2 lines of 15 pixels (the title plus
    // the lines up to it). The height therefore needs 30 pixels of room, and the row count needs
    // 45.
    for (qsizetype index = 0; index < details.size() && text.height() >= (index + 2) * line; ++index)
        painter->drawText(text.adjusted(0, (index + 1) * line, 0, 0),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          metrics.elidedText(details[index], Qt::ElideRight, text.width()));
}

void DesignerBandGraphic::PaintPaddingRows(QPainter *painter)
{
    // The rows the printer adds look like the first one without its texts: the ruled
    // form the guests' rows are printed into.
    ReportRenderer &renderer = FScene->Renderer();
    PreparedPage page;
    // The items are copies, so clearing their texts leaves FBand as it is.
    for (ReportItem item : std::as_const(FBand.Items)) {
        item.Text.clear();
        page.Items.append(PreparedItem{item, QImage()});
    }
    // The renderer's output is taken as dots at the device's logical DPI. Scaling by 2540/dpi
    // turns each dot into hundredths of a millimetre, about 26.46 units at 96 dpi.
    const double dotsPerInch = painter->device()->logicalDpiX();
    painter->save();
    painter->setOpacity(0.35);
    // Row r is drawn r band heights below the top. The inner save and restore keep the
    // translations from adding up.
    for (int row = 1; row < FPlacement.Rows; ++row) {
        painter->save();
        painter->translate(0, double(FPlacement.Height) * row);
        painter->scale(2540.0 / dotsPerInch, 2540.0 / dotsPerInch);
        renderer.DrawPage(page, *painter);
        painter->restore();
    }
    painter->restore();
}

DesignerBandHandle::DesignerBandHandle(DesignerScene *scene, DesignerBandGraphic *band)
    : QGraphicsItem(band)
    , FScene(scene)
    , FBandGraphic(band)
{
    // Hover tracking drives the highlighted grip and the edge line in paint.
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeVerCursor);
    setZValue(-1); // under the band's items: an item's own edge is grabbed first
}

void DesignerBandHandle::SetGeometry(double left, double right, int height)
{
    prepareGeometryChange();
    FLeft = left;
    FRight = right;
    FHeight = height;
    // Puts the handle's y = 0 on the band's lower edge, so boundingRect and paint centre on that
    // line.
    setPos(0, height);
    update();
}

void DesignerBandHandle::ZoomChanged()
{
    prepareGeometryChange();
}

QRectF DesignerBandHandle::boundingRect() const
{
    // GripPixels screen pixels above and below the edge, so the grab zone stays 8 pixels tall on
    // screen at any zoom.
    const double half = GripPixels * FScene->PixelSize();
    return QRectF(FLeft, -half, FRight - FLeft, 2 * half);
}

void DesignerBandHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const double pixel = FScene->PixelSize();
    const QColor color = FBandGraphic->Color();
    // FLeft + GutterWidth is the paper's left edge; 6 pixels left of it is the tab's right edge,
    // as in TabRect.
    const double tabRight = FLeft + DesignerBandGraphic::GutterWidth - 6 * pixel;
    // A grip on the tab says the edge can be dragged.
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    painter->setBrush(FHovered || FDragging ? color : color.lighter(150));
    // 24 pixels wide, capped at a third of the gutter. It is placed 10 pixels left of the tab's
    // right edge, clear of the colour stripe.
    const double gripWidth = std::min(24 * pixel, DesignerBandGraphic::GutterWidth / 3.0);
    const QRectF grip(tabRight - 10 * pixel - gripWidth, -1.5 * pixel, gripWidth, 3 * pixel);
    painter->drawRoundedRect(grip, 1.5 * pixel, 1.5 * pixel);
    // While hovered or dragged, a 2-pixel line marks the whole edge.
    if (FHovered || FDragging) {
        painter->setPen(CosmeticPen(color, Qt::SolidLine, 2));
        painter->drawLine(QPointF(FLeft, 0), QPointF(FRight, 0));
    }
}

void DesignerBandHandle::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    FHovered = true;
    update();
}

void DesignerBandHandle::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    FHovered = false;
    update();
}

int DesignerBandHandle::DraggedHeight(QGraphicsSceneMouseEvent *event) const
{
    // Measured from the press position in scene units, not from the last move, so rounding does
    // not build up over the drag.
    const double moved = event->scenePos().y() - event->buttonDownScenePos(Qt::LeftButton).y();
    const int delta = DesignerScene::Snapped(int(std::lround(moved)), event->modifiers());
    // Clamped at zero: from a press height of 300, dragging up 500 gives 0.
    return std::max(FPressHeight + delta, 0);
}

void DesignerBandHandle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Other buttons are ignored, so the event can go to items underneath.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    FDragging = true;
    // Stored so that every move is measured from the height at the press.
    FPressHeight = FHeight;
    event->accept();
    update();
}

void DesignerBandHandle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!FDragging)
        return;
    const int height = DraggedHeight(event);
    // Only a preview; the height is committed on release.
    FScene->PreviewBandHeight(FBandGraphic->Kind(), height);
}

void DesignerBandHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!FDragging)
        return;
    // The final height comes from the release position. The grip is repainted as not dragging
    // before the scene is told.
    const int height = DraggedHeight(event);
    FDragging = false;
    update();
    FScene->FinishBandHeight(FBandGraphic->Kind(), height);
}
