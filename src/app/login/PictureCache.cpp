#include "PictureCache.h"

#include "app/login/LoginArtwork.h"
#include "common/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

namespace {
// The pixels as they are in memory: reading them back is one read, with no decoder to
// load, and gives exactly the picture that was drawn.
constexpr QImage::Format KeptFormat = QImage::Format_ARGB32_Premultiplied;

bool ReadKept(const QString &file, QImage &image)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() != image.sizeInBytes())
        return false;
    return in.read(reinterpret_cast<char *>(image.bits()), image.sizeInBytes()) == image.sizeInBytes();
}

QString KeptFile(const QString &name, const QSize &pixels)
{
    return AppPath(QStringLiteral("Data/Cache/%1-%2x%3-v%4.argb")
                       .arg(name)
                       .arg(pixels.width())
                       .arg(pixels.height())
                       .arg(LoginArtworkVersion));
}

void Keep(const QString &file, const QImage &image)
{
    if (!QDir().mkpath(QFileInfo(file).path()))
        return;
    // Whole or not at all: a start killed while writing leaves no half picture behind.
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly)
        && out.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes())
               == image.sizeInBytes())
        out.commit();
}
} // namespace

QPixmap CachedPicture(const QString &name, const QSize &size, qreal ratio,
                      const std::function<void(QPainter &painter)> &draw)
{
    QImage image(size * ratio, KeptFormat);
    image.setDevicePixelRatio(ratio);
    const QString file = KeptFile(name, image.size());
    if (ReadKept(file, image))
        return QPixmap::fromImage(std::move(image));

    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter);
    painter.end();
    Keep(file, image);
    return QPixmap::fromImage(std::move(image));
}
