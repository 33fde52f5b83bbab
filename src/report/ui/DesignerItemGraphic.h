#pragma once

#include "report/ReportItem.h"

#include <QFont>
#include <QGraphicsItem>
#include <QStringList>

class DesignerScene;

// One item of the template on the designer's page, drawn by the report renderer itself,
// so the page looks as it prints. A selected item shows handles to resize it; dragging
// it or a handle moves in steps of 0.5 mm and ends in one undoable command.
class DesignerItemGraphic : public QGraphicsItem
{
public:
    enum { Type = UserType + 1 };

    DesignerItemGraphic(DesignerScene *scene, const ReportItem &item, QGraphicsItem *band);

    int type() const override { return Type; }
    const ReportItem &Item() const { return FItem; }
    void SetItem(const ReportItem &item);
    QRectF Box() const; // the item's box in its own coordinates
    // While a drag moves the selection: shown that far from the item's place.
    void ShowOffset(QPoint delta);
    void ZoomChanged();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The handles of a selected item, in its own coordinates.
    enum Handle {
        NoHandle = -1,
        TopLeft,
        Top,
        TopRight,
        Right,
        BottomRight,
        Bottom,
        BottomLeft,
        Left,
        LineStart,
        LineEnd
    };
    QList<QPair<Handle, QPointF>> Handles() const;
    // The name an empty item shows in its box: each line of the text on a line of its own,
    // in a font no larger than `largest` that the box holds; below `smallest` a line too
    // long is shortened with "…" rather than broken, so a name is never cut into pieces.
    struct Placeholder
    {
        int PixelSize = 1;
        QStringList Lines;
    };
    static Placeholder FitPlaceholder(const QString &text, QFont font, const QSizeF &box, int largest,
                                      int smallest);
    // The item's box after dragging the handle by delta (hundredths), from the box it had.
    static QRect Resized(const ReportItem &item, Handle handle, QPoint delta);
    // The handle of this selected item at the point, and a press there, which the scene
    // gives to the item before any other: a handle wins over the item drawn above it.
    Handle HandleAtScene(QPointF scenePos) const;
    void BeginResize(Handle handle, QGraphicsSceneMouseEvent *event);

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    Handle HandleAt(QPointF position) const;
    double HandleRadius() const;
    QPoint DragDelta(QGraphicsSceneMouseEvent *event) const;
    void PaintPlaceholder(QPainter *painter, const QString &text);
    void PaintSelection(QPainter *painter);

    DesignerScene *FScene;
    ReportItem FItem;
    QRect FShownGeometry; // band-relative hundredths; differs from FItem's while a drag shows a change
    Handle FDragHandle = NoHandle;
    QPointF FPressScenePos;
    QPoint FPressScreenPos;
    bool FMoving = false;
    bool FDragStarted = false;
    bool FHovered = false;
};
