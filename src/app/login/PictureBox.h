#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

class QThread;

// A picture that is painted for the size it is shown at, so it stays sharp on any screen
// instead of being a stretched bitmap.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    using Painter = std::function<void(QPainter &painter, const QSize &size)>;

    explicit PictureBox(Painter painter, QWidget *parent = nullptr);
    ~PictureBox() override;

    // For a picture too rich to draw while the window waits for its first frame: the quick
    // painter paints that frame, and the picture is drawn on a thread of its own right
    // after it (so the drawing does not compete with the first frame for the processor).
    // The painter must then draw no text (fonts belong to the window thread).
    // With `whenAsked`, the drawing waits for StartDrawingAside instead: for a window with
    // more urgent work right after its first frame.
    void DrawAside(Painter quick, bool whenAsked = false);
    void StartDrawingAside();
    // The picture is drawn once and kept under this name (PictureCache.h).
    void CacheAs(const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void StartDrawing();
    void WaitForDrawing();

    Painter FPainter;
    Painter FQuickPainter;
    QString FCacheName;
    QPixmap FPicture;
    bool FDrawingHeld = false;
    QThread *FDrawing = nullptr;
    std::shared_ptr<QImage> FDrawn; // written by the drawing thread until it finishes
    QSize FDrawnFor;
};
