#pragma once

#include <QGraphicsView>

class DesignerScene;

// Shows the designer's page at true scale times the zoom: at 100 % a millimetre on the
// screen is a millimetre on paper. Ctrl + arrow keys nudge the selection; Ctrl + wheel
// zooms.
class DesignerView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr double LeastZoom = 50;
    static constexpr double MostZoom = 400;

    explicit DesignerView(DesignerScene *scene, QWidget *parent = nullptr);

    DesignerScene *DesignScene() const { return FScene; }
    double ZoomPercent() const { return FZoom; }
    bool IsFitWidth() const { return FFitWidth; }
    void SetZoomPercent(double percent); // 50 to 400
    void FitWidth();                     // follows the window's width until a zoom is chosen
    void ZoomBy(double factor);
    // Screen pixels for one hundredth of a millimetre at 100 %.
    double TrueScale() const;

Q_SIGNALS:
    void ZoomChanged(double percent);
    void ViewportMoved();
    void NudgeRequested(int dx, int dy); // hundredths

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ApplyZoom(double percent);

    DesignerScene *FScene;
    double FZoom = 100;
    bool FFitWidth = false;
};
