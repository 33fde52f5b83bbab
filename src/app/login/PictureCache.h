#pragma once

#include <QPixmap>
#include <QString>

#include <functional>

class QPainter;
class QSize;

// A picture drawn once and kept beside the data (Data/Cache), so that later starts show it
// without drawing it: the login's pictures carry texts in a bold face that would otherwise
// be loaded before the first frame. The file name holds the picture's name, its size in
// pixels and the version of the drawing (LoginArtworkVersion); a file that cannot be read
// or is not as long as the picture is drawn again, one that cannot be written is not kept.
QPixmap CachedPicture(const QString &name, const QSize &size, qreal ratio,
                      const std::function<void(QPainter &painter)> &draw);
