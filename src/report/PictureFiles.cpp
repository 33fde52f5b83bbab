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
        picture = reader.read();
    }
    FPictures.insert(path, picture);
    return picture;
}
