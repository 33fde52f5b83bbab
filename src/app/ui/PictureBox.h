#pragma once

#include <QPixmap>
#include <QWidget>

#include <functional>

// A picture that is painted for the size it is shown at, so it stays sharp on any screen
// instead of being a stretched bitmap.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &painter, const QSize &size)>;

    explicit PictureBox(Painter painter, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Painter FPainter;
    QPixmap FPicture;
};
