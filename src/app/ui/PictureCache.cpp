/*
 * Returns a picture at a given size and pixel ratio. It is loaded from a PNG in the data cache
 * when one of exactly that pixel size exists. Otherwise it is drawn with the given function and
 * stored there for the next start.
 */
#include "PictureCache.h"

#include "app/ui/LoginArtwork.h"
#include "common/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

QPixmap CachedPicture(const QString &name, const QSize &size, qreal ratio,
                      const std::function<void(QPainter &painter)> &draw)
{
    const QSize pixels = size * ratio;
    // Name, pixel size and artwork version make the file name; for example "logo" at 120x40 and
    // ratio 1.5 becomes logo-180x60-v<version>.png, so another size or version never reuses a
    // file.
    const QString file = AppPath(QStringLiteral("Data/Cache/%1-%2x%3-v%4.png")
                                     .arg(name)
                                     .arg(pixels.width())
                                     .arg(pixels.height())
                                     .arg(LoginArtworkVersion));
    QImage image;
    // A file that fails to load or has another pixel size is ignored and the picture is drawn
    // again.
    if (image.load(file, "PNG") && image.size() == pixels) {
        image.setDevicePixelRatio(ratio);
        return QPixmap::fromImage(std::move(image));
    }

    image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    painter.end();

    // Whole or not at all: a start killed while writing leaves no half picture behind.
    if (QDir().mkpath(QFileInfo(file).path())) {
        QSaveFile out(file);
        if (out.open(QIODevice::WriteOnly) && image.save(&out, "PNG"))
            out.commit();
    }
    return QPixmap::fromImage(std::move(image));
}
