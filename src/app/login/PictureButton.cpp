#include "PictureButton.h"

#include "app/login/PictureCache.h"

#include <QPainter>

PictureButton::PictureButton(Painter painter, QWidget *parent)
    : QAbstractButton(parent)
    , FPainter(std::move(painter))
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

QSize PictureButton::sizeHint() const
{
    return size();
}

void PictureButton::CacheAs(const QString &name)
{
    FCacheName = name;
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const State state = isDown() ? State::Pressed : underMouse() ? State::Hover : State::Normal;
    if (state == State::Normal && !FCacheName.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        if (FAtRest.size() != size() * ratio || !qFuzzyCompare(FAtRest.devicePixelRatio(), ratio))
            FAtRest = CachedPicture(FCacheName, size(), ratio,
                                    [this](QPainter &drawing) { FPainter(drawing, size(), State::Normal); });
        painter.drawPixmap(0, 0, FAtRest);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    FPainter(painter, size(), state);
}
