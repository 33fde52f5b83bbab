/*
 * Paints the box's picture into a pixmap sized in device pixels and reuses that pixmap on later
 * paints, painting anew only when the widget's size or the screen's pixel ratio changes.
 */
#include "PictureBox.h"

#include <QPainter>

PictureBox::PictureBox(Painter painter, QWidget *parent)
    : QWidget(parent)
    , FPainter(std::move(painter))
{}

void PictureBox::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (FPicture.size() != pixels || !qFuzzyCompare(FPicture.devicePixelRatio(), ratio)) {
        FPicture = QPixmap(pixels);
        FPicture.setDevicePixelRatio(ratio);
        FPicture.fill(Qt::transparent);
        QPainter painter(&FPicture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The painter works in logical units: a 100x40 box at ratio 2 gets size 100x40 on a 200x80
        // pixmap.
        FPainter(painter, size());
    }
    QPainter(this).drawPixmap(0, 0, FPicture);
}
