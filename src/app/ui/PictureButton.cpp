/*
 * A clickable picture that takes no focus: each paint hands the painter the current size and one
 * state, with pressed ranked above hover and hover above normal.
 */
#include "PictureButton.h"

#include <QPainter>

PictureButton::PictureButton(Painter painter, QWidget *parent)
    : QAbstractButton(parent)
    , FPainter(std::move(painter))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QSize PictureButton::sizeHint() const
{
    // The hint is the size the button already has, so a layout keeps whatever size it was given.
    return size();
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const State state = isDown() ? State::Pressed : underMouse() ? State::Hover : State::Normal;
    FPainter(painter, size(), state);
}
