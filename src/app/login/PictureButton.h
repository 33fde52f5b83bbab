#pragma once

#include <QAbstractButton>
#include <QPixmap>

#include <functional>

// A button that is only a picture, like the login and close pictures of the login panel.
// Tab reaches it and Space presses it (Enter stays the login's); its tool tip is what a
// screen reader calls it.
class PictureButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum class State { Normal, Hover, Pressed };
    using Painter = std::function<void(QPainter &painter, const QSize &size, State state)>;

    explicit PictureButton(Painter painter, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // The picture at rest is drawn once and kept under this name (PictureCache.h).
    void CacheAs(const QString &name);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Painter FPainter;
    QString FCacheName;
    QPixmap FAtRest;
};
