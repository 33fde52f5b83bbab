/*
 * Shows one report item on the designer page as a child of its band, working in band-relative
 * hundredths. paint builds a one-item page from a copy of the item moved to the origin and has the
 * scene's renderer draw it. It then adds dotted outlines, placeholder names, and hover and
 * selection marks. FItem holds the item as the document has it, and FShownGeometry holds what a
 * resize drag currently shows. A move of the selection is shown through the scene's PreviewMove
 * and committed with FinishMove; a resize is committed with FinishResize. Handle sizes and pick
 * distances are given in screen pixels and converted with the scene's PixelSize, so they stay the
 * same on screen at every zoom.
 */
#include "DesignerItemGraphic.h"

#include "report/ui/DesignerScene.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

namespace {
const QColor SelectionColor(0x1e, 0x88, 0xe5);
const QColor HoverColor(0x90, 0xca, 0xf9);
const QColor OutlineColor(0, 0, 0, 60);
const QColor PlaceholderColor(0x78, 0x86, 0x9a);

constexpr double HandlePixels = 4.0;   // half the side of a handle on screen
constexpr double LinePickPixels = 4.0; // how near a thin line the pointer may be to take it

// Width 0 with the cosmetic flag draws a one-pixel line whatever scale the painter has, including
// the zoom and the 2540/dpi factor.
QPen CosmeticPen(const QColor &color, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(color, 0, style);
    pen.setCosmetic(true);
    return pen;
}

// NoHandle, and any value not listed, falls through to the move cursor.
Qt::CursorShape HandleCursor(DesignerItemGraphic::Handle handle)
{
    switch (handle) {
    case DesignerItemGraphic::TopLeft:
    case DesignerItemGraphic::BottomRight:
        return Qt::SizeFDiagCursor;
    case DesignerItemGraphic::TopRight:
    case DesignerItemGraphic::BottomLeft:
        return Qt::SizeBDiagCursor;
    case DesignerItemGraphic::Top:
    case DesignerItemGraphic::Bottom:
        return Qt::SizeVerCursor;
    case DesignerItemGraphic::Left:
    case DesignerItemGraphic::Right:
        return Qt::SizeHorCursor;
    case DesignerItemGraphic::LineStart:
    case DesignerItemGraphic::LineEnd:
        return Qt::CrossCursor;
    case DesignerItemGraphic::NoHandle:
        break;
    }
    return Qt::SizeAllCursor;
}
} // namespace

// The graphic is parented to the band, so its pos is relative to the band. Hover events are turned
// on for the cursor changes and the hover outline.
DesignerItemGraphic::DesignerItemGraphic(DesignerScene *scene, const ReportItem &item, QGraphicsItem *band)
    : QGraphicsItem(band)
    , FScene(scene)
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
    SetItem(item);
}

void DesignerItemGraphic::SetItem(const ReportItem &item)
{
    // boundingRect depends on FShownGeometry, so the scene must be warned before the box changes.
    // Resetting FShownGeometry here drops any resize a drag was still showing.
    prepareGeometryChange();
    FItem = item;
    FShownGeometry = QRect(item.X, item.Y, item.Width, item.Height);
    setPos(item.X, item.Y);
    setToolTip(item.Kind == ItemKind::Text && !item.Text.isEmpty() ? item.Name + QLatin1Char('\n') + item.Text
                                                                   : item.Name);
    update();
}

QRectF DesignerItemGraphic::Box() const
{
    return QRectF(0, 0, FShownGeometry.width(), FShownGeometry.height());
}

void DesignerItemGraphic::ShowOffset(QPoint delta)
{
    // Only the shown position moves; FItem stays as it is, so ShowOffset(QPoint()) puts the
    // graphic back in place.
    setPos(FItem.X + delta.x(), FItem.Y + delta.y());
}

void DesignerItemGraphic::ZoomChanged()
{
    // boundingRect and shape are computed from PixelSize, which changes with the zoom, so the
    // scene's cached geometry must be refreshed.
    prepareGeometryChange();
}

double DesignerItemGraphic::HandleRadius() const
{
    // For example, with a PixelSize of 5 hundredths, the radius is 20 hundredths.
    return HandlePixels * FScene->PixelSize();
}

QRectF DesignerItemGraphic::boundingRect() const
{
    // Room for the handles and for text, strokes and borders that reach a little over
    // the box's edge.
    const double margin = std::max(HandleRadius() + 2 * FScene->PixelSize(), double(Mm(1)));
    return Box().normalized().adjusted(-margin, -margin, margin, margin);
}

QPainterPath DesignerItemGraphic::shape() const
{
    QPainterPath path;
    if (FItem.Kind == ItemKind::Line) {
        QPainterPath line;
        line.moveTo(0, 0);
        line.lineTo(Box().bottomRight());
        QPainterPathStroker stroker;
        // A line is picked along a band at least 8 screen pixels wide, or its own width if that is
        // wider, so even a hairline can be taken within 4 pixels of it.
        stroker.setWidth(std::max(double(FItem.LineWidth), 2 * LinePickPixels * FScene->PixelSize()));
        path = stroker.createStroke(line);
    } else {
        // Even an empty box is something to grab.
        const double least = 2 * LinePickPixels * FScene->PixelSize();
        QRectF box = Box();
        box.setWidth(std::max(box.width(), least));
        box.setHeight(std::max(box.height(), least));
        path.addRect(box);
    }
    // A selected item also counts its handle squares as part of its shape, so a press on the half
    // of a handle that lies outside the box still reaches this item.
    if (isSelected()) {
        const double radius = HandleRadius();
        for (const auto &handle : Handles())
            path.addRect(QRectF(handle.second - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)));
    }
    return path;
}

QList<QPair<DesignerItemGraphic::Handle, QPointF>> DesignerItemGraphic::Handles() const
{
    const QRectF box = Box();
    // A line is stored as a box whose diagonal runs from its top-left to its bottom-right, so a
    // line has just two handles, one at each end.
    if (FItem.Kind == ItemKind::Line)
        return {{LineStart, QPointF(0, 0)}, {LineEnd, box.bottomRight()}};
    const double middleX = box.width() / 2;
    const double middleY = box.height() / 2;
    return {{TopLeft, box.topLeft()},         {Top, QPointF(middleX, 0)},
            {TopRight, box.topRight()},       {Right, QPointF(box.right(), middleY)},
            {BottomRight, box.bottomRight()}, {Bottom, QPointF(middleX, box.bottom())},
            {BottomLeft, box.bottomLeft()},   {Left, QPointF(0, middleY)}};
}

DesignerItemGraphic::Handle DesignerItemGraphic::HandleAt(QPointF position) const
{
    if (!isSelected())
        return NoHandle;
    // The hit square is one screen pixel wider than the drawn one. The first handle in the order
    // of Handles whose square holds the point is returned.
    const double radius = HandleRadius() + FScene->PixelSize();
    // The corner handles win over the edge ones of a small box.
    for (const auto &handle : Handles())
        if (std::abs(position.x() - handle.second.x()) <= radius
            && std::abs(position.y() - handle.second.y()) <= radius)
            return handle.first;
    return NoHandle;
}

QRect DesignerItemGraphic::Resized(const ReportItem &item, Handle handle, QPoint delta)
{
    int left = item.X;
    int top = item.Y;
    int right = item.X + item.Width;
    int bottom = item.Y + item.Height;
    const int dx = delta.x();
    const int dy = delta.y();
    // The delta is applied to absolute edges, not to position and size. A handle that is not one
    // of the named ones moves no edge and gives back the box unchanged.
    if (item.Kind == ItemKind::Line) {
        // A line runs down and to the right from its start; its ends stop where it would turn.
        if (handle == LineStart) {
            // Example: a line at (100, 100) that is 200 wide and 0 tall. Dragging its start by
            // (300, 50) gives a left of min(400, 300) = 300 and a top of min(150, 100) = 100, so
            // the result is a single point at the far end.
            left = std::min(left + dx, right);
            top = std::min(top + dy, bottom);
        } else {
            right = std::max(right + dx, left);
            bottom = std::max(bottom + dy, top);
        }
        return QRect(left, top, right - left, bottom - top);
    }
    // A box keeps at least 0.5 mm (or what it had, if less) so it can still be grabbed.
    const int leastWidth = std::min(item.Width, DesignerScene::SnapStep);
    const int leastHeight = std::min(item.Height, DesignerScene::SnapStep);
    if (handle == TopLeft || handle == Left || handle == BottomLeft)
        left = std::min(left + dx, right - leastWidth);
    if (handle == TopRight || handle == Right || handle == BottomRight)
        right = std::max(right + dx, left + leastWidth);
    if (handle == TopLeft || handle == Top || handle == TopRight)
        top = std::min(top + dy, bottom - leastHeight);
    if (handle == BottomLeft || handle == Bottom || handle == BottomRight)
        bottom = std::max(bottom + dy, top + leastHeight);
    return QRect(left, top, right - left, bottom - top);
}

void DesignerItemGraphic::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    // Drawing is clipped to the bounding rectangle, so renderer output can never go past the area
    // the scene repaints for this item.
    painter->setClipRect(boundingRect(), Qt::IntersectClip);

    // The renderer works in device units of the painter's device; scaling its output
    // back to hundredths puts it on the page at the view's zoom.
    ReportItem drawn = FItem;
    // The renderer draws a copy placed at the origin with the shown size. During a resize drag,
    // this shows the item exactly as it would print at its new size.
    drawn.X = 0;
    drawn.Y = 0;
    drawn.Width = FShownGeometry.width();
    drawn.Height = FShownGeometry.height();
    PreparedItem prepared{drawn, FScene->PictureOf(FItem)};
    PreparedPage page;
    page.Items.append(prepared);
    const double dotsPerInch = painter->device()->logicalDpiX();
    painter->save();
    // At 96 dpi the factor is 2540 / 96 ≈ 26.46, so each device unit of the renderer covers about
    // 26.5 hundredths of the page.
    painter->scale(2540.0 / dotsPerInch, 2540.0 / dotsPerInch);
    FScene->Renderer().DrawPage(page, *painter);
    painter->restore();

    // The outlines and marks below are one-pixel cosmetic lines and are drawn without
    // antialiasing.
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (FItem.Kind == ItemKind::Text || FItem.Kind == ItemKind::Picture) {
        // The dotted outline appears only when the item prints fewer than all of its borders, so
        // its extent stays visible.
        if (FItem.Borders != AllBorders) {
            painter->setPen(CosmeticPen(OutlineColor, Qt::DotLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(Box());
        }
        if (FItem.Kind == ItemKind::Text && FItem.Text.isEmpty())
            PaintPlaceholder(painter, FItem.Name);
        // A picture with no image from PictureOf shows its name, and on a second line the field it
        // is bound to, if it has one.
        if (FItem.Kind == ItemKind::Picture && prepared.Picture.isNull())
            PaintPlaceholder(painter, FItem.Field.isEmpty() ? FItem.Name
                                                            : FItem.Name + QLatin1Char('\n') + FItem.Field);
    }
    // Selection marks take the place of the hover outline and are not drawn on top of it.
    if (isSelected())
        PaintSelection(painter);
    else if (FHovered) {
        painter->setPen(CosmeticPen(HoverColor));
        painter->setBrush(Qt::NoBrush);
        if (FItem.Kind == ItemKind::Line)
            painter->drawLine(QPointF(0, 0), Box().bottomRight());
        else
            painter->drawRect(Box());
    }
    painter->restore();
}

void DesignerItemGraphic::PaintPlaceholder(QPainter *painter, const QString &text)
{
    // A named item the program fills when printing (a logo, a copy label) is empty on
    // the page; its name says what will be there.
    const QRectF box = Box();
    const double pixel = FScene->PixelSize();
    QFont font = painter->font();
    // The font is at most 11 and at least 7 screen pixels, converted to item units through
    // PixelSize.
    const Placeholder fitted = FitPlaceholder(text, font, box.size(), int(11 * pixel), int(7 * pixel));
    font.setPixelSize(fitted.PixelSize);
    painter->setFont(font);
    painter->setPen(PlaceholderColor);
    if (FItem.Kind == ItemKind::Picture)
        painter->fillRect(box, QColor(0xee, 0xf2, 0xf7, 160));
    painter->drawText(box, Qt::AlignCenter, fitted.Lines.join(QLatin1Char('\n')));
}

DesignerItemGraphic::Placeholder DesignerItemGraphic::FitPlaceholder(const QString &text, QFont font,
                                                                     const QSizeF &box, int largest,
                                                                     int smallest)
{
    Placeholder fitted;
    fitted.Lines = text.split(QLatin1Char('\n'));
    const double lines = fitted.Lines.size();
    // Line height per pixel of font size, measured once on a large size for precision.
    font.setPixelSize(100);
    const double lineHeight = QFontMetricsF(font).height() / 100.0;
    double widest = 0;
    for (const QString &line : fitted.Lines)
        widest = std::max(widest, QFontMetricsF(font).horizontalAdvance(line) / 100.0);
    const double room = box.width() * 0.94;
    // Example: a 1000×300 box holding two lines, with a line height of 1.2 and a widest line of 6.
    // The height limit is 282 / 2.4 = 117.5, the width limit is 940 / 6 ≈ 156.7, and a largest of
    // 55 wins.
    double size = std::min<double>(largest, box.height() * 0.94 / (lines * lineHeight));
    if (widest > 0)
        size = std::min(size, room / widest);
    // The size is raised to smallest, or to largest if smallest is the bigger of the two, and
    // never drops below 1 pixel. In a box 200 wide, the width limit 188 / 6 ≈ 31 is raised to a
    // smallest of 35, and lines wider than 188 then get shortened.
    fitted.PixelSize = std::max(1, int(std::max<double>(size, std::min(smallest, largest))));
    font.setPixelSize(fitted.PixelSize);
    const QFontMetricsF metrics(font);
    for (QString &line : fitted.Lines)
        line = metrics.elidedText(line, Qt::ElideRight, room);
    return fitted;
}

void DesignerItemGraphic::PaintSelection(QPainter *painter)
{
    painter->setPen(CosmeticPen(SelectionColor));
    painter->setBrush(Qt::NoBrush);
    if (FItem.Kind == ItemKind::Line)
        painter->drawLine(QPointF(0, 0), Box().bottomRight());
    else
        painter->drawRect(Box());
    // The radius is in item units, so the white squares stay 8 screen pixels across at every zoom.
    const double radius = HandleRadius();
    painter->setBrush(Qt::white);
    for (const auto &handle : Handles())
        painter->drawRect(QRectF(handle.second - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius)));
}

void DesignerItemGraphic::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    const Handle handle = HandleAt(event->pos());
    // Over a handle the cursor shows its resize direction. Elsewhere a selected item shows the
    // move cursor and an unselected one shows the arrow.
    setCursor(handle != NoHandle ? HandleCursor(handle) : isSelected() ? Qt::SizeAllCursor : Qt::ArrowCursor);
    // The item is repainted only when the pointer first enters, not on every move.
    if (!FHovered) {
        FHovered = true;
        update();
    }
}

void DesignerItemGraphic::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    FHovered = false;
    unsetCursor();
    update();
}

QPoint DesignerItemGraphic::DragDelta(QGraphicsSceneMouseEvent *event) const
{
    // The delta is always measured from the press point, not from the last move. Rounding and
    // snapping therefore never add up errors over a long drag.
    const QPointF moved = event->scenePos() - FPressScenePos;
    const QPoint hundredths(int(std::lround(moved.x())), int(std::lround(moved.y())));
    return DesignerScene::Snapped(hundredths, event->modifiers());
}

DesignerItemGraphic::Handle DesignerItemGraphic::HandleAtScene(QPointF scenePos) const
{
    return HandleAt(mapFromScene(scenePos));
}

void DesignerItemGraphic::BeginResize(Handle handle, QGraphicsSceneMouseEvent *event)
{
    // Clearing FMoving keeps mouseMoveEvent on the resize path, and the drag threshold still
    // applies.
    FDragHandle = handle;
    FMoving = false;
    FDragStarted = false;
    FPressScenePos = event->scenePos();
    FPressScreenPos = event->screenPos();
    // Taken from the scene: the handle may lie under another item drawn later.
    grabMouse();
    event->accept();
}

void DesignerItemGraphic::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Any state left from an earlier drag is cleared. A press on the body never starts a resize;
    // only BeginResize, called from the scene, sets a handle.
    FDragStarted = false;
    FMoving = false;
    FDragHandle = NoHandle;
    QGraphicsItem::mousePressEvent(event); // selects, as the modifiers say
    if (event->button() == Qt::LeftButton) {
        FMoving = true;
        FPressScenePos = event->scenePos();
        FPressScreenPos = event->screenPos();
    }
}

void DesignerItemGraphic::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (!FDragStarted) {
        // The threshold is measured in screen pixels, so a click with a little jitter neither
        // moves nor resizes the item.
        if ((event->screenPos() - FPressScreenPos).manhattanLength() < QApplication::startDragDistance())
            return;
        FDragStarted = true;
    }
    const QPoint delta = DragDelta(event);
    if (FDragHandle != NoHandle) {
        // A resize changes only this graphic's shown box; the document stays as it was until the
        // button is released.
        prepareGeometryChange();
        FShownGeometry = Resized(FItem, FDragHandle, delta);
        setPos(FShownGeometry.topLeft());
        update();
    } else if (FMoving && isSelected()) {
        // The scene shows the whole selection at the offset, which is why only a selected item
        // drives the move.
        FScene->PreviewMove(delta);
    }
}

void DesignerItemGraphic::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The drag state is copied before it is cleared, because FinishResize rebuilds the scene from
    // the document. A press on a handle with no drag still calls FinishResize, with a delta of
    // zero.
    const Handle handle = FDragHandle;
    const bool moving = FMoving && FDragStarted && isSelected();
    const QPoint delta = FDragStarted ? DragDelta(event) : QPoint();
    FDragHandle = NoHandle;
    FMoving = false;
    FDragStarted = false;
    if (handle != NoHandle) {
        ungrabMouse();
        // The scene mirrors the document again after this; nothing here may be used after.
        FScene->FinishResize(FItem.Name, Resized(FItem, handle, delta));
        return;
    }
    // The base release runs only on the move path, after the resize path has returned. FinishMove
    // runs only if the pointer passed the drag threshold.
    QGraphicsItem::mouseReleaseEvent(event);
    if (moving)
        FScene->FinishMove(delta);
}

void DesignerItemGraphic::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    // The scene is asked by name to edit the item; other buttons are ignored.
    if (event->button() == Qt::LeftButton)
        FScene->RequestEdit(FItem.Name);
}
