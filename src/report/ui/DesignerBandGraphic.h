#pragma once

#include "report/DesignerLayout.h"

#include <QGraphicsItem>

class DesignerScene;
class DesignerBandHandle;

// A band on the designer's page: its area across the paper, a tab with its name and
// height left of the paper, and the padding rows of a detail band with a fixed number of
// rows drawn faintly, as the printer fills them. The band's origin is its top-left
// corner at the left margin, where its items are measured from; the items are its
// children.
class DesignerBandGraphic : public QGraphicsItem
{
public:
    enum { Type = UserType + 2 };
    static constexpr int GutterWidth = 2600; // room for the tabs left of the paper

    DesignerBandGraphic(DesignerScene *scene, BandKind kind);

    int type() const override { return Type; }
    BandKind Kind() const { return FBand.Kind; }
    const ReportBand &Band() const { return FBand; }
    const BandPlacement &Placement() const { return FPlacement; }
    const QString &Title() const { return FTitle; }
    void SetBand(const ReportBand &band, const BandPlacement &placement, const PageSetup &page,
                 const QString &title);
    void ZoomChanged();
    QColor Color() const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF TabRect() const;
    void PaintPaddingRows(QPainter *painter);

    DesignerScene *FScene;
    ReportBand FBand;
    BandPlacement FPlacement;
    PageSetup FPage;
    QString FTitle;
    DesignerBandHandle *FHandle = nullptr;
};

// The grip along a band's lower edge: dragging it changes the band's height in steps of
// 0.5 mm (Alt: to the hundredth). Items lie over it, so it is reached beside them and
// on the band's tab.
class DesignerBandHandle : public QGraphicsItem
{
public:
    enum { Type = UserType + 3 };

    DesignerBandHandle(DesignerScene *scene, DesignerBandGraphic *band);

    int type() const override { return Type; }
    void SetGeometry(double left, double right, int height);
    void ZoomChanged();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    int DraggedHeight(QGraphicsSceneMouseEvent *event) const;

    DesignerScene *FScene;
    DesignerBandGraphic *FBandGraphic;
    double FLeft = 0;
    double FRight = 0;
    int FHeight = 0; // the band's height, where the handle lies
    int FPressHeight = 0;
    bool FHovered = false;
    bool FDragging = false;
};
