#pragma once

#include "statistics/StatisticsQuery.h"

#include <QChartView>

class QCategoryAxis;

// The chart a statistics window shows in place of its grid: one series "TotalMoney" drawn
// as bars (a colour per bar), a pie, a line, an area or points; the value under the mouse
// is shown beside it; a right click saves the picture as PNG.
class StatChartView : public QChartView
{
    Q_OBJECT

public:
    enum Style { Bars = 1, Pie = 2, Line = 3, Area = 4, Points = 5 };

    explicit StatChartView(QWidget *parent = nullptr);

    // Axis titles in the current language; noData is the title of an empty chart.
    void SetTexts(const QString &xTitle, const QString &yTitle, const QString &noData, const QString &others,
                  const QString &savePicture);
    void ShowPoints(int style, const QList<StatPoint> &points);

    // A pie keeps the largest slices and puts the rest together as one slice.
    static constexpr int MaximumSlices = 12;
    // Bars of their own colour up to this many; beyond, one colour reads better.
    static constexpr int MaximumColouredBars = 60;

    int ShownStyle() const { return FStyle; }
    QString SaveAsPng(const QString &path) const; // empty on success, else the reason

    // The categories whose labels the x axis shows (every one when they fit side by
    // side, else every n-th, turned to read upwards when that lets more of them show).
    QStringList ShownLabels() const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowValue(const QString &label, double value);
    // Puts the labels of FCategories on FXAxis that fit the width the plot has now.
    void LabelCategories();

    QCategoryAxis *FXAxis = nullptr;
    QStringList FCategories;
    QString FXTitle;
    QString FYTitle;
    QString FNoData;
    QString FOthers;
    QString FSavePicture;
    int FStyle = 0;
};
