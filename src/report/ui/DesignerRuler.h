#pragma once

#include <QWidget>

class DesignerView;

// A ruler in millimetres along one side of the designer's page, 0 at the paper's edge.
// It shades the margins, marks the selected items' extent and follows the pointer.
class DesignerRuler : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Thickness = 22;

    DesignerRuler(Qt::Orientation orientation, DesignerView *view, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void SetPointer(double hundredths); // scene coordinate along the ruler

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double ToPixels(double hundredths) const;

    Qt::Orientation FOrientation;
    DesignerView *FView;
    double FPointer = -1e9;
};
