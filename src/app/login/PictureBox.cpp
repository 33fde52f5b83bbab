/*
 * Shows a picture painted at the widget's current size and device pixel ratio and kept in FPicture
 * until either changes. Without a quick painter, paintEvent paints on the spot, or through
 * CachedPicture when a cache name is set. With DrawAside, paintEvent shows the quick painter's
 * frame and queues StartDrawing, which paints the full picture into a QImage on a QThread. The
 * finished handler runs on the widget's thread, turns that image into FPicture and repaints.
 * FDrawn marks the newest image, so a thread finishing for an older size is ignored.
 * WaitForDrawing joins and deletes the thread before another starts and on destruction.
 */
#include "PictureBox.h"

#include "app/login/PictureCache.h"

#include <QPainter>
#include <QThread>
#include <QTimer>

namespace {
void Draw(QPainter &painter, const PictureBox::Painter &draw, const QSize &size)
{
    // Both hints are set on each painter before the painter function runs, on the thread as on the
    // widget.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter, size);
}
} // namespace

PictureBox::PictureBox(Painter painter, QWidget *parent)
    : QWidget(parent)
    , FPainter(std::move(painter))
{}

PictureBox::~PictureBox()
{
    // The thread writes into an image the widget is waiting for; it is joined before the widget
    // goes away.
    WaitForDrawing();
}

void PictureBox::DrawAside(Painter quick, bool whenAsked)
{
    FQuickPainter = std::move(quick);
    // With whenAsked, paintEvent does not queue StartDrawing until StartDrawingAside clears the
    // hold.
    FDrawingHeld = whenAsked;
}

void PictureBox::StartDrawingAside()
{
    FDrawingHeld = false;
    if (FQuickPainter && isVisible())
        StartDrawing();
}

void PictureBox::CacheAs(const QString &name)
{
    FCacheName = name;
}

void PictureBox::WaitForDrawing()
{
    if (FDrawing == nullptr)
        return;
    FDrawing->wait();
    delete FDrawing;
    FDrawing = nullptr;
}

void PictureBox::StartDrawing()
{
    const qreal ratio = devicePixelRatioF();
    const QSize logical = size();
    // Nothing to do when a picture or a running drawing already exists for this pixel size.
    if (FDrawnFor == logical * ratio && (FDrawing != nullptr || !FPicture.isNull()))
        return;
    WaitForDrawing();
    FDrawnFor = logical * ratio;
    auto image = std::make_shared<QImage>(FDrawnFor, QImage::Format_ARGB32_Premultiplied);
    image->setDevicePixelRatio(ratio);
    FDrawn = image;
    // The thread receives the shared image, the logical size and a copy of the painter, and reads
    // no other member of the widget.
    FDrawing = QThread::create([image, logical, draw = FPainter] {
        image->fill(Qt::transparent);
        QPainter painter(image.get());
        Draw(painter, draw, logical);
    });
    // The handler runs on the widget's thread, so FPicture is written there only.
    connect(FDrawing, &QThread::finished, this, [this, image] {
        // Only the picture of the size shown now; an older one is dropped.
        if (FDrawn != image)
            return;
        FPicture = QPixmap::fromImage(*image);
        FDrawn.reset();
        update();
    });
    FDrawing->start();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    // The ratio is compared with qFuzzyCompare because it is fractional.
    const bool current = FPicture.size() == pixels && qFuzzyCompare(FPicture.devicePixelRatio(), ratio);
    if (FQuickPainter) {
        if (current) {
            QPainter(this).drawPixmap(0, 0, FPicture);
            return;
        }
        QPainter painter(this);
        Draw(painter, FQuickPainter, size());
        if (!FDrawingHeld)
            QTimer::singleShot(0, this, &PictureBox::StartDrawing);
        return;
    }
    if (!current && !FCacheName.isEmpty()) {
        FPicture = CachedPicture(FCacheName, size(), ratio,
                                 [this](QPainter &painter) { FPainter(painter, size()); });
    } else if (!current) {
        FPicture = QPixmap(pixels);
        FPicture.setDevicePixelRatio(ratio);
        FPicture.fill(Qt::transparent);
        QPainter painter(&FPicture);
        Draw(painter, FPainter, size());
    }
    QPainter(this).drawPixmap(0, 0, FPicture);
}
