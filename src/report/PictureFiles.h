#pragma once

#include <QHash>
#include <QImage>
#include <QString>

// Pictures of a template's picture items, read from their files once: a logo on each of
// three copies, or the designer's page repainted at every move, does not go back to the
// disk. A name that is not an absolute path lies below the program's folder, so a
// template that names its logo that way moves with the installation.
// Beyond this a picture is not read (25 megapixels, 100 MB once decoded).
inline constexpr qint64 MaxPicturePixels = 25'000'000;

class PictureFiles
{
public:
    // A null image for an empty name and for a file that is missing, is not a picture or
    // is larger than MaxPicturePixels;
    // the item then prints nothing. The outcome is kept either way.
    QImage Picture(const QString &fileName);

private:
    QHash<QString, QImage> FPictures; // path -> picture
};
