#pragma once

#include "localisation/LanguageHelper.h"
#include "report/DesignerLayout.h"
#include "report/PictureFiles.h"
#include "report/ReportRenderer.h"

#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QStringList>

#include <optional>

class DesignerBandGraphic;
class DesignerDocument;
class DesignerItemGraphic;

// The designer's page. Scene units are hundredths of a millimetre, the template's own
// unit, with the paper's top-left corner at (0, 0): a position read from the mouse
// becomes hundredths by one rounding, and nothing on screen feeds back into the
// template's sizes. The scene mirrors the document after every change; a drag only
// shows where things would go, and its end is one undoable command.
class DesignerScene : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit DesignerScene(DesignerDocument *document, QObject *parent = nullptr);
    ~DesignerScene() override;

    DesignerDocument *Document() const { return FDocument; }
    void SetLanguage(const LanguageTable &language);

    // Hundredths of a millimetre per screen pixel at the view's zoom: handles and grips
    // keep their size on screen.
    double PixelSize() const { return FPixelSize; }
    void SetPixelSize(double hundredthsPerPixel);

    ReportRenderer &Renderer() { return FRenderer; }
    QImage PictureOf(const ReportItem &item);
    const QList<BandPlacement> &Placements() const { return FPlacements; }
    QRectF PaperRect() const;

    // Selected items, the one selected first leading: it is what the others align with.
    QStringList SelectedNames() const { return FSelectionOrder; }
    void SelectNames(const QStringList &names);
    DesignerItemGraphic *Graphic(const QString &name) const;
    DesignerBandGraphic *BandGraphic(BandKind kind) const;
    // The selected items' boxes on the paper (for the rulers); empty without a selection.
    QRectF SelectionExtent() const;

    // The band a new item goes into when put at this point of the paper, and the point
    // as a position in that band, on the 0.5 mm grid.
    std::optional<BandPlacement> BandForNewItem(QPointF scenePos) const;
    // Adds the item at the point (scene coordinates), selected.
    bool InsertItem(ReportItem item, QPointF scenePos);

    // From the graphics while the mouse drags.
    void PreviewMove(QPoint delta);
    void FinishMove(QPoint delta);
    void FinishResize(const QString &name, const QRect &geometry);
    void PreviewBandHeight(BandKind kind, int height);
    void FinishBandHeight(BandKind kind, int height);
    void RequestEdit(const QString &name) { Q_EMIT EditRequested(name); }

    // 0.5 mm, the step of every drag; Alt held lets the mouse place to the hundredth.
    static constexpr int SnapStep = 50;
    static int Snapped(int hundredths, Qt::KeyboardModifiers modifiers);
    static QPoint Snapped(QPoint hundredths, Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void EditRequested(const QString &name);
    void PointerMoved(QPointF paperPosition); // hundredths
    void SelectionOrderChanged();
    void SelectionMoved(); // a drag shows the selection elsewhere
    void BandHeightPreviewed(BandKind kind, int height);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragMoveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;

private:
    void Rebuild(const QStringList &selection);
    void LayOut(const ReportTemplate &report);
    void TrackSelectionOrder();

    DesignerDocument *FDocument;
    LanguageTable FLanguage;
    ReportRenderer FRenderer;
    double FPixelSize = 1.0;
    QList<BandPlacement> FPlacements;
    QMap<BandKind, DesignerBandGraphic *> FBands;
    QHash<QString, DesignerItemGraphic *> FItems; // case-folded name
    QStringList FSelectionOrder;
    PictureFiles FPictureFiles;
    bool FRebuilding = false;
};
