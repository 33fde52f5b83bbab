/*
 * Keeps a graphics scene in step with the designer document. Rebuild, which runs on every document
 * change, lays out the bands, then creates, reparents or deletes band graphics keyed by kind and
 * item graphics keyed by case-folded name, and restores the selection by name. Mouse drags are
 * only previewed on the graphics; when a drag ends it becomes a document command through
 * ChangeItems or Push, and the scene is rebuilt from the template. FRebuilding keeps
 * selectionChanged signals raised by rebuilds and by programmatic selection from rewriting
 * FSelectionOrder, which holds the selection in the order it was made. The scene also paints the
 * paper, grid and margins, and turns fields dropped from the field list into new text items.
 */
#include "DesignerScene.h"

#include "report/DesignerCommands.h"
#include "report/DesignerDocument.h"
#include "report/DesignerEdits.h"
#include "report/ui/DesignerBandGraphic.h"
#include "report/ui/DesignerFieldList.h"
#include "report/ui/DesignerItemGraphic.h"

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
constexpr int GutterWidth = DesignerBandGraphic::GutterWidth;
const QColor DeskColor(0xe6, 0xe9, 0xee);
const QColor MarginColor(0x9a, 0xa5, 0xb5);
const QColor GridColor(0xc5, 0xcd, 0xd8);

// Rounds to the nearest multiple of step, with halves going away from zero through lround. With
// step 50, 174 gives 3.48, which rounds to 3, giving 150; 175 gives 3.5, which rounds to 4, giving
// 200.
int SnapToStep(double value, int step)
{
    return int(std::lround(value / step)) * step;
}
} // namespace

DesignerScene::DesignerScene(DesignerDocument *document, QObject *parent)
    : QGraphicsScene(parent)
    , FDocument(document)
{
    connect(document, &DesignerDocument::Changed, this, &DesignerScene::Rebuild);
    connect(this, &QGraphicsScene::selectionChanged, this, &DesignerScene::TrackSelectionOrder);
    Rebuild({});
}

DesignerScene::~DesignerScene()
{
    // Removing the graphics changes the selection; by then the members that keep track of
    // it are going.
    FRebuilding = true;
    clear();
}

void DesignerScene::SetLanguage(const LanguageTable &language)
{
    FLanguage = language;
    Rebuild({});
}

void DesignerScene::SetPixelSize(double hundredthsPerPixel)
{
    // A size of zero or less would collapse or invert the scale, and an unchanged size needs no
    // updates.
    if (hundredthsPerPixel <= 0 || hundredthsPerPixel == FPixelSize)
        return;
    FPixelSize = hundredthsPerPixel;
    // Every band and item graphic is told about the new zoom, so sizes meant to stay fixed on
    // screen can be worked out again.
    for (DesignerBandGraphic *band : std::as_const(FBands))
        band->ZoomChanged();
    for (DesignerItemGraphic *item : std::as_const(FItems))
        item->ZoomChanged();
    update();
}

QImage DesignerScene::PictureOf(const ReportItem &item)
{
    // Only picture items get an image from the picture files; every other kind gets a null QImage.
    return item.Kind == ItemKind::Picture ? FPictureFiles.Picture(item.File) : QImage();
}

QRectF DesignerScene::PaperRect() const
{
    const PageSetup &page = FDocument->Template().Page();
    return QRectF(0, 0, page.PaperWidth(), page.PaperHeight());
}

int DesignerScene::Snapped(int hundredths, Qt::KeyboardModifiers modifiers)
{
    // Holding Alt skips snapping, so the mouse can place things to the hundredth.
    return (modifiers & Qt::AltModifier) ? hundredths : SnapToStep(hundredths, SnapStep);
}

QPoint DesignerScene::Snapped(QPoint hundredths, Qt::KeyboardModifiers modifiers)
{
    return QPoint(Snapped(hundredths.x(), modifiers), Snapped(hundredths.y(), modifiers));
}

// The template comes in as an argument so that PreviewBandHeight can lay out a changed copy
// without touching the document. Band graphics are created here when missing but never removed;
// Rebuild deletes those whose band is gone.
void DesignerScene::LayOut(const ReportTemplate &report)
{
    FPlacements = LayOutBands(report);
    const PageSetup &page = report.Page();
    for (const BandPlacement &placement : std::as_const(FPlacements)) {
        DesignerBandGraphic *band = FBands.value(placement.Kind);
        if (!band) {
            band = new DesignerBandGraphic(this, placement.Kind);
            addItem(band);
            FBands.insert(placement.Kind, band);
        }
        // The band of each placement is dereferenced, so every placement from LayOutBands must
        // have its band in the template.
        band->SetBand(*report.Band(placement.Kind), placement, page,
                      FLanguage.Translate(BandTitle(placement.Kind)));
    }
    // The scene reaches past the paper: the gutter plus 6 mm on the left, 8 mm above and to the
    // right, and 12 mm below the lower of the paper's bottom and the last band, so bands longer
    // than the paper can still be scrolled to.
    int bottom = page.PaperHeight();
    for (const BandPlacement &placement : std::as_const(FPlacements))
        bottom = std::max(bottom, placement.Bottom());
    setSceneRect(
        QRectF(-GutterWidth - Mm(6), -Mm(8), GutterWidth + page.PaperWidth() + Mm(14), bottom + Mm(20)));
}

void DesignerScene::Rebuild(const QStringList &selection)
{
    // Stops re-entry: a change that arrives while a rebuild is running is ignored.
    if (FRebuilding)
        return;
    FRebuilding = true;
    const ReportTemplate &report = FDocument->Template();
    // An empty argument keeps the current selection by name, so the same items stay selected after
    // an ordinary edit.
    const QStringList keep = selection.isEmpty() ? FSelectionOrder : selection;

    // Deleting a band graphic also deletes its child item graphics, so their entries are erased
    // from FItems first; otherwise the pass below would reuse deleted pointers.
    for (auto band = FBands.begin(); band != FBands.end();) {
        if (!report.Band(band.key())) {
            // Its items go with it; forget them first.
            for (auto item = FItems.begin(); item != FItems.end();)
                item = item.value()->parentItem() == band.value() ? FItems.erase(item) : std::next(item);
            delete band.value();
            band = FBands.erase(band);
        } else {
            ++band;
        }
    }
    LayOut(report);

    // Existing graphics are reused by case-folded name and moved to their current band when
    // needed. Any graphic left in stale after the pass belongs to an item that no longer exists
    // and is deleted. The Z value follows the item's index, so later items draw on top.
    QHash<QString, DesignerItemGraphic *> stale = FItems;
    FItems.clear();
    for (const ReportBand &band : report.Bands()) {
        DesignerBandGraphic *parent = FBands.value(band.Kind);
        for (qsizetype index = 0; index < band.Items.size(); ++index) {
            const ReportItem &item = band.Items[index];
            const QString key = item.Name.toCaseFolded();
            DesignerItemGraphic *graphic = stale.take(key);
            if (!graphic)
                graphic = new DesignerItemGraphic(this, item, parent);
            else if (graphic->parentItem() != parent)
                graphic->setParentItem(parent);
            graphic->SetItem(item);
            graphic->setZValue(double(index));
            FItems.insert(key, graphic);
        }
    }
    qDeleteAll(stale);

    // The selection is restored while FRebuilding is still set, so TrackSelectionOrder ignores the
    // signals this raises. Names that no longer exist are dropped, each name is kept once, and the
    // item's current spelling of its name is stored.
    clearSelection();
    FSelectionOrder.clear();
    for (const QString &name : keep)
        if (DesignerItemGraphic *graphic = Graphic(name)) {
            graphic->setSelected(true);
            if (!FSelectionOrder.contains(graphic->Item().Name))
                FSelectionOrder.append(graphic->Item().Name);
        }
    FRebuilding = false;
    update();
    Q_EMIT SelectionOrderChanged();
}

// Items that are still selected keep their earlier order, so the leader stays first. For example,
// with the order [A, B], rubber-banding C and deselecting A gives [B, C].
void DesignerScene::TrackSelectionOrder()
{
    if (FRebuilding)
        return;
    QStringList selected;
    for (QGraphicsItem *item : selectedItems())
        if (item->type() == DesignerItemGraphic::Type)
            selected.append(static_cast<DesignerItemGraphic *>(item)->Item().Name);
    QStringList order;
    for (const QString &name : std::as_const(FSelectionOrder))
        if (selected.contains(name))
            order.append(name);
    // Newly selected ones in the order they are drawn, so a rubber band gives the same
    // leader every time.
    QStringList added;
    for (const ReportBand &band : FDocument->Template().Bands())
        for (const ReportItem &item : band.Items)
            if (selected.contains(item.Name) && !order.contains(item.Name))
                added.append(item.Name);
    FSelectionOrder = order + added;
    Q_EMIT SelectionOrderChanged();
}

void DesignerScene::SelectNames(const QStringList &names)
{
    // Keeping TrackSelectionOrder quiet makes the given order, not the drawing order, the
    // selection order; names without a graphic are skipped.
    FRebuilding = true;
    clearSelection();
    FSelectionOrder.clear();
    for (const QString &name : names)
        if (DesignerItemGraphic *graphic = Graphic(name)) {
            graphic->setSelected(true);
            FSelectionOrder.append(graphic->Item().Name);
        }
    FRebuilding = false;
    Q_EMIT SelectionOrderChanged();
}

DesignerItemGraphic *DesignerScene::Graphic(const QString &name) const
{
    // Lookup ignores case because the keys are case-folded in the same way.
    return FItems.value(name.toCaseFolded());
}

DesignerBandGraphic *DesignerScene::BandGraphic(BandKind kind) const
{
    return FBands.value(kind);
}

QRectF DesignerScene::SelectionExtent() const
{
    // The extent starts as a null rectangle and stays null when no selected name has a graphic,
    // which the rulers take to mean there is no selection.
    QRectF extent;
    for (const QString &name : FSelectionOrder)
        if (const DesignerItemGraphic *graphic = Graphic(name))
            extent |= graphic->mapRectToScene(graphic->Box());
    return extent;
}

std::optional<BandPlacement> DesignerScene::BandForNewItem(QPointF scenePos) const
{
    if (FPlacements.isEmpty())
        return std::nullopt;
    // For example, a point in the gap under a band goes into that band, because it is the last one
    // whose Top is at or above the point. A point above the paper's first band, with a negative y,
    // goes into the first band.
    const int y = int(std::lround(scenePos.y()));
    if (const std::optional<BandPlacement> band = BandAt(FPlacements, y))
        return band;
    // Between bands or in the padding rows: the band above; above every band: the first.
    std::optional<BandPlacement> above;
    for (const BandPlacement &placement : FPlacements)
        if (placement.Top <= y)
            above = placement;
    return above ? above : FPlacements.first();
}

bool DesignerScene::InsertItem(ReportItem item, QPointF scenePos)
{
    const std::optional<BandPlacement> band = BandForNewItem(scenePos);
    if (!band)
        return false;
    // The position is made relative to the band's origin, snapped to the 0.5 mm step, and clamped
    // so the item fits the content width and the band height. For example, with a content width of
    // 19000, an item width of 5000 and an offset of 15230, snapping gives 15250 and clamping gives
    // 14000. An item larger than the room goes to 0.
    const QPoint origin = BandOrigin(FDocument->Template(), *band);
    const int room = FDocument->Template().Page().ContentWidth() - item.Width;
    item.X = std::clamp(SnapToStep(scenePos.x() - origin.x(), SnapStep), 0, std::max(room, 0));
    item.Y = std::clamp(SnapToStep(scenePos.y() - origin.y(), SnapStep), 0,
                        std::max(band->Height - item.Height, 0));
    // The item is added at the end of its band, at an index equal to the band's current item
    // count.
    const ReportBand *target = FDocument->Template().Band(band->Kind);
    FDocument->Push(new ItemsPresenceCommand(FDocument, QStringLiteral("插入"), ItemsPresenceCommand::Add,
                                             {ItemState{band->Kind, int(target->Items.size()), item}}));
    return true;
}

void DesignerScene::PreviewMove(QPoint delta)
{
    for (const QString &name : std::as_const(FSelectionOrder))
        if (DesignerItemGraphic *graphic = Graphic(name))
            graphic->ShowOffset(delta);
    Q_EMIT SelectionMoved();
}

void DesignerScene::FinishMove(QPoint delta)
{
    // The names and placements are copied so every item is judged against one fixed layout and
    // list while the template changes.
    const QStringList names = FSelectionOrder;
    if (delta.isNull() || names.isEmpty())
        return;
    const QList<BandPlacement> placements = FPlacements;
    FDocument->ChangeItems(QStringLiteral("移动"), names, [&](ReportTemplate &report) {
        for (const QString &name : names) {
            // state and own are dereferenced without a check, so every selected name must exist in
            // the template.
            const std::optional<ItemState> state = StateOf(report, name);
            const auto own = std::find_if(placements.cbegin(), placements.cend(),
                                          [&](const BandPlacement &p) { return p.Kind == state->Band; });
            const ReportItem &item = state->Item;
            const int x = item.X + delta.x();
            const int y = item.Y + delta.y();
            // An item dragged with its corner from inside its band into another band goes
            // there; one that reaches out of its band on purpose stays where it belongs.
            const std::optional<BandPlacement> from = BandAt(placements, own->Top + item.Y);
            const std::optional<BandPlacement> to = BandAt(placements, own->Top + y);
            if (from && from->Kind == state->Band && to && to->Kind != state->Band)
                report.MoveItemToBand(name, to->Kind, x, own->Top + y - to->Top);
            else
                report.MoveItem(name, x, y);
        }
    });
    Rebuild({}); // puts back what the drag showed when nothing changed
}

void DesignerScene::FinishResize(const QString &name, const QRect &geometry)
{
    // Position and size change in one command, so a single undo restores both.
    FDocument->ChangeItems(QStringLiteral("改变大小"), {name}, [&](ReportTemplate &report) {
        report.MoveItem(name, geometry.x(), geometry.y());
        report.ResizeItem(name, geometry.width(), geometry.height());
    });
    Rebuild({});
}

void DesignerScene::PreviewBandHeight(BandKind kind, int height)
{
    // Lays out a copy of the template with the new height, so graphics move without any document
    // change or undo step.
    ReportTemplate preview = FDocument->Template();
    preview.SetBandHeight(kind, height);
    LayOut(preview);
    Q_EMIT BandHeightPreviewed(kind, height);
}

void DesignerScene::FinishBandHeight(BandKind kind, int height)
{
    const ReportBand *band = FDocument->Template().Band(kind);
    // Negative heights become 0. When the band is missing or its height is unchanged, no command
    // is pushed, but the real template is laid out again to drop the preview.
    height = std::max(height, 0);
    if (band && band->Height != height)
        FDocument->Push(new BandHeightCommand(FDocument, kind, band->Height, height));
    else
        LayOut(FDocument->Template());
}

void DesignerScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    painter->fillRect(rect, DeskColor);
    const PageSetup &page = FDocument->Template().Page();
    const QRectF paper = PaperRect();
    const double pixel = FPixelSize;
    // The shadow is offset by 3 screen pixels at any zoom.
    painter->fillRect(paper.translated(3 * pixel, 3 * pixel), QColor(0, 0, 0, 40));
    painter->fillRect(paper, Qt::white);

    // A 5 mm grid inside the margins, where there is room for it on screen.
    const QRectF content(page.MarginLeft, page.MarginTop, page.ContentWidth(),
                         page.PaperHeight() - page.MarginTop - page.MarginBottom);
    // The grid is drawn only when 5 mm spans at least 9 pixels. For example, at a pixel size of
    // 50, 500 / 50 = 10 px and the grid is drawn; at 60 it is about 8.3 px and the grid is
    // skipped.
    if (Mm(5) / pixel >= 9) {
        QPen dots(GridColor);
        dots.setCosmetic(true);
        dots.setWidthF(1.0);
        painter->setPen(dots);
        const QRectF visible = content & rect;
        const int step = Mm(5);
        // Dots start at the first grid line inside the exposed rectangle, aligned to the content's
        // top-left corner, so repainting part of the scene gives the same dots.
        for (double x = content.left() + step * std::ceil((visible.left() - content.left()) / step);
             x <= visible.right(); x += step)
            for (double y = content.top() + step * std::ceil((visible.top() - content.top()) / step);
                 y <= visible.bottom(); y += step)
                painter->drawPoint(QPointF(x, y));
    }

    // A cosmetic pen stays one pixel wide at any zoom.
    QPen margins(MarginColor, 0, Qt::DashLine);
    margins.setCosmetic(true);
    painter->setPen(margins);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(content);
}

void DesignerScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Handles of selected items are checked before the scene's own handling, so a press on a
    // handle starts a resize even where another item lies on top. A Ctrl-click goes straight to
    // the default handling.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ControlModifier))
        for (const QString &name : std::as_const(FSelectionOrder))
            if (DesignerItemGraphic *graphic = Graphic(name)) {
                const DesignerItemGraphic::Handle handle = graphic->HandleAtScene(event->scenePos());
                if (handle != DesignerItemGraphic::NoHandle) {
                    graphic->BeginResize(handle, event);
                    return;
                }
            }
    QGraphicsScene::mousePressEvent(event);
}

void DesignerScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // The position is emitted for the rulers' pointer line before the base class handles the move.
    Q_EMIT PointerMoved(event->scenePos());
    QGraphicsScene::mouseMoveEvent(event);
}

void DesignerScene::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    // Only drags that carry a field from the field list are accepted.
    event->setAccepted(event->mimeData()->hasFormat(DesignerFieldList::FieldMimeType));
}

void DesignerScene::dragMoveEvent(QGraphicsSceneDragDropEvent *event)
{
    const bool field = event->mimeData()->hasFormat(DesignerFieldList::FieldMimeType);
    // A field is refused wherever BandForNewItem finds no band, which happens only when there are
    // no placements.
    event->setAccepted(field && BandForNewItem(event->scenePos()).has_value());
    if (field)
        Q_EMIT PointerMoved(event->scenePos());
}

void DesignerScene::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    // The field arrives as UTF-8 bytes, and an empty field is refused. A non-empty one becomes a
    // new text item inserted at the drop point.
    const QString field = QString::fromUtf8(event->mimeData()->data(DesignerFieldList::FieldMimeType));
    if (field.isEmpty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    InsertItem(NewDesignerItem(ItemKind::Text, FDocument->Template(), field), event->scenePos());
}
