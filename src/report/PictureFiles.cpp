#include "PictureFiles.h"

#include "common/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

QImage PictureFiles::Picture(const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        return QImage();
    const QString path = QDir::isAbsolutePath(fileName) ? fileName : AppPath(fileName);
    if (const auto found = FPictures.constFind(path); found != FPictures.cend())
        return found.value();
    QImage picture;
    if (QFileInfo(path).isFile()) {
        // Photos of a logo taken with a phone carry their turn in the EXIF data.
        QImageReader reader(path);
        reader.setAutoTransform(true);
        // Only a picture of reasonable size: a logo of 100000 × 100000 pixels would take 40 GB
        // before it is scaled into its box. A format that cannot tell its size first is
        // held to Qt's own limit on what one image may allocate.
        const QSize size = reader.size();
        if (!size.isValid() || qint64(size.width()) * size.height() <= MaxPicturePixels)
            picture = reader.read();
    }
    FPictures.insert(path, picture);
    return picture;
}
