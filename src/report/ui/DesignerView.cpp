/*
 * Drives the designer page's scale and input. Every zoom change goes through ApplyZoom, which
 * clamps the percent, sets the view transform to that percent times the screen's true scale, tells
 * the scene the size of one pixel, and emits ZoomChanged and ViewportMoved. FFitWidth is the
 * shared mode: FitWidth sets it, SetZoomPercent clears it, and while it is set a resize or a new
 * scene rect refits the zoom. Ctrl + arrow keys are only announced through NudgeRequested; the
 * view moves no item itself.
 */
#include "DesignerView.h"

#include "report/ui/DesignerScene.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {
// Ctrl + arrow moves a selection by half a millimetre, Ctrl + Shift + arrow by a tenth,
// in whole hundredths.
constexpr int NudgeStep = 50;
constexpr int FineNudgeStep = 10;
} // namespace

DesignerView::DesignerView(DesignerScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
    , FScene(scene)
{
    setObjectName(QStringLiteral("gvPage"));
    setFrameShape(QFrame::NoFrame);
    setDragMode(QGraphicsView::RubberBandDrag);
    // An item the rubber band touches at all is selected, not only one lying wholly inside it.
    setRubberBandSelectionMode(Qt::IntersectsItemShape);
    setRenderHint(QPainter::TextAntialiasing, true);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    // Scaling keeps the scene point under the pointer in place, so Ctrl + wheel zooms toward the
    // pointer.
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Sets the first real transform and pixel size, so the scene never starts at one screen pixel
    // per hundredth.
    ApplyZoom(100);
    // A page that changes size is refitted only in fit-width mode; a zoom the operator chose stays
    // as it is.
    connect(scene, &QGraphicsScene::sceneRectChanged, this, [this] {
        if (FFitWidth)
            FitWidth();
    });
}

// Example: a 96 dpi screen gives 96 / 2540 ≈ 0.0378 pixels per hundredth, so 8000 hundredths (80
// mm) span about 302 pixels at 100 %.
double DesignerView::TrueScale() const
{
    // The screen's own pixel density makes a millimetre on screen a millimetre under a
    // ruler; a screen that reports none that is believable gets the desktop's setting.
    const double physical = physicalDpiX();
    // A reported value below 50 or above 600, such as 0, counts as unbelievable and logicalDpiX is
    // used instead.
    const double dotsPerInch = physical >= 50 && physical <= 600 ? physical : logicalDpiX();
    return dotsPerInch / 2540.0;
}

void DesignerView::ApplyZoom(double percent)
{
    FZoom = std::clamp(percent, LeastZoom, MostZoom);
    const double scale = FZoom / 100.0 * TrueScale();
    setTransform(QTransform::fromScale(scale, scale));
    // The scene gets hundredths per screen pixel: at 100 % on 96 dpi that is about 26.5.
    FScene->SetPixelSize(1.0 / scale);
    Q_EMIT ZoomChanged(FZoom);
    // A new scale changes what is in sight just as a scroll does, so ViewportMoved is emitted here
    // too.
    Q_EMIT ViewportMoved();
}

void DesignerView::SetZoomPercent(double percent)
{
    FFitWidth = false;
    ApplyZoom(percent);
}

void DesignerView::ZoomBy(double factor)
{
    // Goes through SetZoomPercent, so a wheel or menu step also ends fit-width mode; 100 × 1.25 =
    // 125, then 125 × 0.8 returns exactly 100.
    SetZoomPercent(FZoom * factor);
}

void DesignerView::FitWidth()
{
    // The mode is set before the early return, so a viewport not yet laid out is fitted by the
    // next resize.
    FFitWidth = true;
    const double available = viewport()->width() - 16;
    const double width = sceneRect().width();
    if (available <= 0 || width <= 0)
        return;
    // Example: a 318-pixel viewport leaves 302; 302 / 8000 / 0.0378 × 100 ≈ 99.9 %. ApplyZoom's
    // clamp keeps a narrow window at 50 %.
    ApplyZoom(available / width / TrueScale() * 100.0);
}

void DesignerView::keyPressEvent(QKeyEvent *event)
{
    // Arrows on the numeric keypad carry KeypadModifier; removing it lets them nudge like the
    // others.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Exactly Ctrl or Ctrl + Shift; Ctrl + Alt + arrow goes on to the base view.
    const bool control
        = modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier);
    if (control) {
        const int step = (modifiers & Qt::ShiftModifier) ? FineNudgeStep : NudgeStep;
        switch (event->key()) {
        case Qt::Key_Left:
            // Returning without the base call keeps the view from also scrolling on the same key.
            Q_EMIT NudgeRequested(-step, 0);
            return;
        case Qt::Key_Right:
            Q_EMIT NudgeRequested(step, 0);
            return;
        case Qt::Key_Up:
            Q_EMIT NudgeRequested(0, -step);
            return;
        case Qt::Key_Down:
            Q_EMIT NudgeRequested(0, step);
            return;
        default:
            break;
        }
    }
    QGraphicsView::keyPressEvent(event);
}

void DesignerView::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One notch is 120; a smaller delta gives 0 steps and no zoom, and several notches in one
        // event still zoom one step.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            ZoomBy(steps > 0 ? 1.25 : 0.8);
        // Accepted even with no step, so Ctrl + wheel never scrolls the page.
        event->accept();
        return;
    }
    QGraphicsView::wheelEvent(event);
}

void DesignerView::resizeEvent(QResizeEvent *event)
{
    // The base call first, so FitWidth measures the new viewport width.
    QGraphicsView::resizeEvent(event);
    if (FFitWidth)
        FitWidth();
    Q_EMIT ViewportMoved();
}

void DesignerView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    Q_EMIT ViewportMoved();
}
