/*
 * Draws a millimetre ruler along one edge of the designer view, turning scene hundredths into
 * pixels through the view's viewport transform so that it follows scrolling and zoom. Each paint
 * fills the desk colour, shades the paper's margins, marks the extent of the scene's selection,
 * then draws ticks whose spacing depends on the zoom, labels them, and draws the pointer line. The
 * constructor connects the view's and the scene's signals to repaints, and the scene's
 * PointerMoved feeds SetPointer with the coordinate along this ruler's axis.
 */
#include "DesignerRuler.h"

#include "report/DesignerDocument.h"
#include "report/ui/DesignerScene.h"
#include "report/ui/DesignerView.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace {
const QColor DeskColor(0xdd, 0xe1, 0xe7);
const QColor MarginColor(0xee, 0xf0, 0xf3);
const QColor TickColor(0x5f, 0x6b, 0x7a);
const QColor SelectionColor(0x1e, 0x88, 0xe5, 70);
const QColor PointerColor(0xd3, 0x2f, 0x2f);

// The smallest step of these that leaves the given room on screen.
double Step(double pixelsPerMillimetre, double least)
{
    static constexpr std::array<double, 9> steps{1, 2, 5, 10, 20, 50, 100, 200, 500};
    for (double step : steps)
        if (step * pixelsPerMillimetre >= least)
            return step;
    return steps.back();
}
} // namespace

DesignerRuler::DesignerRuler(Qt::Orientation orientation, DesignerView *view, QWidget *parent)
    : QWidget(parent)
    , FOrientation(orientation)
    , FView(view)
{
    setObjectName(orientation == Qt::Horizontal ? QStringLiteral("rulHorizontal")
                                                : QStringLiteral("rulVertical"));
    if (orientation == Qt::Horizontal)
        setFixedHeight(Thickness);
    else
        setFixedWidth(Thickness);
    // Scrolling, a change of selection and a previewed move all change what the ruler shows, so
    // each one repaints it.
    connect(view, &DesignerView::ViewportMoved, this, qOverload<>(&QWidget::update));
    connect(view->DesignScene(), &DesignerScene::SelectionOrderChanged, this, qOverload<>(&QWidget::update));
    connect(view->DesignScene(), &DesignerScene::SelectionMoved, this, qOverload<>(&QWidget::update));
    connect(view->DesignScene(), &DesignerScene::PointerMoved, this, [this](QPointF position) {
        SetPointer(FOrientation == Qt::Horizontal ? position.x() : position.y());
    });
}

QSize DesignerRuler::sizeHint() const
{
    return FOrientation == Qt::Horizontal ? QSize(200, Thickness) : QSize(Thickness, 200);
}

void DesignerRuler::SetPointer(double hundredths)
{
    FPointer = hundredths;
    update();
}

// The other coordinate is set to 0 and only this axis's part of the mapped point is read.
double DesignerRuler::ToPixels(double hundredths) const
{
    const QPointF scene = FOrientation == Qt::Horizontal ? QPointF(hundredths, 0) : QPointF(0, hundredths);
    const QPointF view = FView->viewportTransform().map(scene);
    return FOrientation == Qt::Horizontal ? view.x() : view.y();
}

void DesignerRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool horizontal = FOrientation == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    // Builds a strip that spans the ruler's whole thickness between two pixel positions along the
    // axis.
    auto span = [&](double from, double to) {
        return horizontal ? QRectF(from, 0, to - from, Thickness) : QRectF(0, from, Thickness, to - from);
    };
    painter.fillRect(rect(), DeskColor);

    const DesignerScene *scene = FView->DesignScene();
    const PageSetup &page = scene->Document()->Template().Page();
    const int paperLength = horizontal ? page.PaperWidth() : page.PaperHeight();
    const int marginBefore = horizontal ? page.MarginLeft : page.MarginTop;
    const int marginAfter = horizontal ? page.MarginRight : page.MarginBottom;
    // The whole paper is filled with the margin colour and the part inside the margins is then
    // painted white over it, so only the margins keep the shade.
    painter.fillRect(span(ToPixels(0), ToPixels(paperLength)), MarginColor);
    painter.fillRect(span(ToPixels(marginBefore), ToPixels(paperLength - marginAfter)), Qt::white);

    const QRectF selection = scene->SelectionExtent();
    if (!selection.isNull()) {
        const double from = horizontal ? selection.left() : selection.top();
        const double to = horizontal ? selection.right() : selection.bottom();
        // The strip is at least one pixel long, so a selection of zero width or height still
        // shows.
        painter.fillRect(span(ToPixels(from), std::max(ToPixels(to), ToPixels(from) + 1)), SelectionColor);
    }

    // This is the on-screen length of 100 hundredths. If it is zero or negative, the tick range
    // below has no meaning, so painting stops after the shading.
    const double pixelsPerMillimetre = ToPixels(100) - ToPixels(0);
    if (pixelsPerMillimetre <= 0)
        return;
    // Minor ticks need at least 4 px between them. Labels need more room: 44 px across, where the
    // digits run side by side, and 34 px down.
    const double minor = Step(pixelsPerMillimetre, 4);
    const double labelled = Step(pixelsPerMillimetre, horizontal ? 44 : 34);
    // first is the millimetre at pixel 0, rounded down to a multiple of minor, so ticks stay on
    // multiples of the step even when the paper's edge is scrolled away. For example, with
    // ToPixels(0) = -30, 3 px/mm and minor 2, the calculation is 30 / 3 / 2 = 5, giving 10 mm.
    // last is the millimetre at the far end of the widget.
    const double first = std::floor(-ToPixels(0) / pixelsPerMillimetre / minor) * minor;
    const double last = (length - ToPixels(0)) / pixelsPerMillimetre;

    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    painter.setPen(TickColor);
    for (double millimetre = first; millimetre <= last; millimetre += minor) {
        // The pixel is rounded and 0.5 is added, so each one-pixel line sits on a single pixel
        // column instead of blurring across two.
        const double at = std::round(ToPixels(millimetre * 100)) + 0.5;
        // The 1e-9 nudge and the 1e-6 tolerance absorb the error built up by adding minor
        // repeatedly, so a value a hair short of a multiple still counts. Ticks halfway between
        // labels get the middle length.
        const bool label = std::fmod(std::abs(millimetre) + 1e-9, labelled) < 1e-6;
        const bool half = std::fmod(std::abs(millimetre) + 1e-9, labelled / 2) < 1e-6;
        const double tick = label ? Thickness * 0.55 : half ? Thickness * 0.35 : Thickness * 0.2;
        if (horizontal)
            painter.drawLine(QPointF(at, Thickness - tick), QPointF(at, Thickness));
        else
            painter.drawLine(QPointF(Thickness - tick, at), QPointF(Thickness, at));
        if (!label)
            continue;
        // Labels show whole millimetres; lround removes the leftover floating error.
        const QString text = QString::number(int(std::lround(millimetre)));
        if (horizontal)
            painter.drawText(QPointF(at + 2, 10), text);
        else
            painter.drawText(QPointF(2, at + 10), text);
    }

    // The pointer is drawn only inside the widget. The initial -1e9 maps far outside it, so no
    // line appears until the mouse first moves over the scene.
    const double pointer = ToPixels(FPointer);
    if (pointer >= 0 && pointer <= length) {
        painter.setPen(PointerColor);
        if (horizontal)
            painter.drawLine(QPointF(pointer, 0), QPointF(pointer, Thickness));
        else
            painter.drawLine(QPointF(0, pointer), QPointF(Thickness, pointer));
    }
    // A one-pixel border runs along the edge that faces the page.
    painter.setPen(QColor(0xb8, 0xc0, 0xcc));
    if (horizontal)
        painter.drawLine(0, Thickness - 1, length, Thickness - 1);
    else
        painter.drawLine(Thickness - 1, 0, Thickness - 1, length);
}
