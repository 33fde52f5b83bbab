/*
 * Shows a picture as a clickable button. LoadPicture decodes a file into FPicture and requests a
 * repaint; paintEvent then draws a framed box with the picture scaled and centred inside it. The
 * frame is dashed while no picture is loaded and solid once one is.
 */
#include "PicturePreview.h"

#include <QImageReader>
#include <QPainter>

PicturePreview::PicturePreview(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and Space chooses a picture, as a click does.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(96, 96);
}

bool PicturePreview::LoadPicture(const QString &filePath)
{
    QImageReader reader(filePath);
    // Applies the orientation stored in the file, so a photo taken upright is shown upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A failed read returns before FPicture is touched, so the last picture stays on screen.
    if (image.isNull())
        return false;
    FPicture = QPixmap::fromImage(image);
    update();
    return true;
}

QSize PicturePreview::sizeHint() const
{
    return QSize(140, 140);
}

void PicturePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Shrunk by one pixel so the right and bottom edges of the 1-pixel frame fall inside the
    // widget.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(box, palette().base());
    painter.setPen(QPen(palette().mid().color(), 1, FPicture.isNull() ? Qt::DashLine : Qt::SolidLine));
    painter.drawRect(box);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
    if (FPicture.isNull())
        return;
    // The 4-pixel margin keeps the picture clear of the frame and the focus rectangle.
    const QRect inner = rect().adjusted(4, 4, -4, -4);
    const QSize fitted = FPicture.size().scaled(inner.size(), Qt::KeepAspectRatio);
    // Example: a 200×100 picture in a 132×132 inner box scales to 132×66 and is centred with 33
    // pixels above and below it.
    const QRect target(inner.x() + (inner.width() - fitted.width()) / 2,
                       inner.y() + (inner.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, FPicture);
}
