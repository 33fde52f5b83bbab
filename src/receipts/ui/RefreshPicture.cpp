#include "RefreshPicture.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

RefreshPicture::RefreshPicture(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and Space presses it; a click leaves the focus where the typing is.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool RefreshPicture::event(QEvent *event)
{
    // A picture has no text to be read out; its tip says what it does, unless it was
    // given a name of its own.
    if (event->type() == QEvent::ToolTipChange) {
        if (accessibleName().isEmpty() || accessibleName() == FTip)
            setAccessibleName(toolTip());
        FTip = toolTip();
    }
    return QAbstractButton::event(event);
}

QSize RefreshPicture::sizeHint() const
{
    return {16, 16};
}

void RefreshPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = isDown()       ? QColor(0x1d, 0x5e, 0x4f)
                          : underMouse() ? QColor(0x3c, 0xaa, 0x5a)
                                         : QColor(0x2a, 0x7f, 0x6c);
    const qreal side = qMin(width(), height());
    painter.translate((width() - side) / 2.0, (height() - side) / 2.0);
    painter.scale(side / 16.0, side / 16.0);

    // Three quarters of a circle, open at the top right, with the arrow head at its end.
    QPen pen(colour, 2.0, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    const QRectF ring(2.5, 2.5, 11, 11);
    painter.drawArc(ring, 60 * 16, 280 * 16);
    QPainterPath head;
    head.moveTo(9.2, 0.6);
    head.lineTo(14.6, 2.6);
    head.lineTo(10.6, 6.6);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(head);
    if (hasFocus()) {
        painter.resetTransform();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
