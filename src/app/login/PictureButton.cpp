/*
 * A button drawn entirely by its painter function in the Normal, Hover or Pressed state, chosen at
 * each paint. Only the resting picture is cached: with a cache name it comes from CachedPicture
 * and is kept in FAtRest until the size or pixel ratio changes. Hover and Pressed are painted
 * directly. A dotted focus frame goes on top. sizeHint returns the current size, so layouts keep
 * the geometry the owner set.
 */
#include "PictureButton.h"

#include "app/login/PictureCache.h"

#include <QEvent>
#include <QPainter>
#include <QPen>

PictureButton::PictureButton(Painter painter, QWidget *parent)
    : QAbstractButton(parent)
    , FPainter(std::move(painter))
{
    // Tab reaches it and Space presses it; a click leaves the focus in the password box.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    // Without this attribute no repaint follows the mouse entering or leaving, and the Hover
    // picture would not show.
    setAttribute(Qt::WA_Hover);
}

bool PictureButton::event(QEvent *event)
{
    // A picture has no text to be read out; its tip says what it does.
    if (event->type() == QEvent::ToolTipChange)
        setAccessibleName(toolTip());
    return QAbstractButton::event(event);
}

QSize PictureButton::sizeHint() const
{
    return size();
}

void PictureButton::CacheAs(const QString &name)
{
    FCacheName = name;
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Pressed wins over Hover while the mouse is held down over the button.
    const State state = isDown() ? State::Pressed : underMouse() ? State::Hover : State::Normal;
    if (state == State::Normal && !FCacheName.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        if (FAtRest.size() != size() * ratio || !qFuzzyCompare(FAtRest.devicePixelRatio(), ratio))
            FAtRest = CachedPicture(FCacheName, size(), ratio,
                                    [this](QPainter &drawing) { FPainter(drawing, size(), State::Normal); });
        painter.drawPixmap(0, 0, FAtRest);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        FPainter(painter, size(), state);
    }
    if (hasFocus()) {
        // Without antialiasing the dotted 1 px frame falls on whole pixels; the 2 px inset keeps
        // it inside the outline.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}
