/*
 * Draws statistics points as a pie, bar, scatter, line or area chart with Qt Charts, and lets the
 * operator save the picture as a PNG. SetTexts stores the captions that ShowPoints and the context
 * menu read. ShowPoints discards the previous series and axes and builds the new style. For every
 * style but the pie it also builds a category x axis, whose labels LabelCategories thins and turns
 * to fit the view's width. FXAxis and FCategories carry that axis between ShowPoints, resizeEvent
 * and ShownLabels, so a resize relabels without rebuilding the series.
 */
#include "StatChart.h"

#include "common/MessageBoxes.h"
#include "common/PublishedFile.h"
#include "core/ExportNames.h"
#include "core/ui/FileDialogs.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDate>
#include <QDir>
#include <QLineSeries>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QSet>
#include <QStackedBarSeries>
#include <QStandardPaths>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// Every series gets this name. It is not shown on screen, since only the pie shows a legend, and
// that legend lists its slices.
const QString SeriesTitle = QStringLiteral("TotalMoney");

// Converts exact units to yuan as a double for drawing only; the sums themselves stay in Money.
double Yuan(const Money &money)
{
    return double(money.Units()) / double(Money::UnitsPerYuan);
}

QColor PaletteColour(int index)
{
    static const QList<QColor> colours{QColor(0x4e, 0x79, 0xa7), QColor(0xf2, 0x8e, 0x2b),
                                       QColor(0xe1, 0x57, 0x59), QColor(0x76, 0xb7, 0xb2),
                                       QColor(0x59, 0xa1, 0x4f), QColor(0xed, 0xc9, 0x48),
                                       QColor(0xb0, 0x7a, 0xa1), QColor(0xff, 0x9d, 0xa7),
                                       QColor(0x9c, 0x75, 0x5f), QColor(0xba, 0xb0, 0xac)};
    // Colours repeat once the list is used up, so any non-negative index is accepted.
    return colours[index % colours.size()];
}
} // namespace

StatChartView::StatChartView(QWidget *parent)
    : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->setTitle(QString());
    QFont title = chart()->titleFont();
    title.setPixelSize(16);
    title.setBold(true);
    chart()->setTitleFont(title);
    chart()->legend()->hide();
    chart()->setAnimationOptions(QChart::NoAnimation);
}

void StatChartView::SetTexts(const QString &xTitle, const QString &yTitle, const QString &noData,
                             const QString &others, const QString &savePicture)
{
    FSavePicture = savePicture;
    FXTitle = xTitle;
    FYTitle = yTitle;
    FNoData = noData;
    FOthers = others;
}

void StatChartView::ShowValue(const QString &label, double value)
{
    // Always two decimals, matching the y axis label format.
    QToolTip::showText(QCursor::pos(), label + QStringLiteral(": ") + QString::number(value, 'f', 2), this);
}

void StatChartView::ShowPoints(int style, const QList<StatPoint> &points)
{
    FStyle = style;
    QChart *chart = this->chart();
    chart->removeAllSeries();
    // The axes of the previous style go too, or a pie is drawn over their grid.
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis), delete axis;
    // FXAxis pointed at one of the axes just deleted; it is cleared so that LabelCategories, run
    // on resize, never touches a freed axis.
    FXAxis = nullptr;
    FCategories.clear();
    chart->legend()->hide();
    // With no points, the chart shows only the no-data text as its title.
    chart->setTitle(points.isEmpty() ? FNoData : QString());
    if (points.isEmpty())
        return;

    if (style == Pie) {
        QList<StatPoint> slices = points;
        if (slices.size() > MaximumSlices) {
            // Sorts largest first; the sort is stable, so equal totals keep their order. The first
            // MaximumSlices - 1 points keep their own slices and all smaller ones are summed into
            // one slice labelled FOthers. The pie then has exactly MaximumSlices slices.
            std::stable_sort(slices.begin(), slices.end(),
                             [](const StatPoint &a, const StatPoint &b) { return a.Value > b.Value; });
            Money rest;
            for (qsizetype i = MaximumSlices - 1; i < slices.size(); ++i)
                rest = rest + slices[i].Value;
            slices.resize(MaximumSlices - 1);
            slices.append({FOthers, rest});
        }
        auto *series = new QPieSeries;
        series->setName(SeriesTitle);
        int index = 0;
        for (const StatPoint &point : slices) {
            // A pie cannot show a share below nothing.
            QPieSlice *slice = series->append(point.Label, qMax(0.0, Yuan(point.Value)));
            slice->setColor(PaletteColour(index++));
            // The true amount, negatives included, is kept apart from the clamped slice size so
            // that the tooltip shows it.
            slice->setProperty("amount", Yuan(point.Value));
        }
        // Hovering pulls the slice out and shows its label and amount; leaving puts it back and
        // hides the tip.
        connect(series, &QPieSeries::hovered, this, [this](QPieSlice *slice, bool state) {
            slice->setExploded(state);
            if (state)
                ShowValue(slice->label(), slice->property("amount").toDouble());
            else
                QToolTip::hideText();
        });
        chart->addSeries(series);
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->legend()->show();
        return;
    }

    // Days of one month read best as the day alone, days of one year without the year;
    // what is left out goes into the axis title.
    static const QRegularExpression day(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    // Collects the distinct years and year-months of the labels. They only matter when every label
    // is a yyyy-MM-dd day, and the loop stops at the first label that is not.
    QSet<QString> years;
    QSet<QString> months;
    bool allDays = true;
    for (const StatPoint &point : points) {
        const QRegularExpressionMatch match = day.match(point.Label);
        if (!match.hasMatch()) {
            allDays = false;
            break;
        }
        years.insert(match.captured(1));
        months.insert(match.captured(1) + QLatin1Char('-') + match.captured(2));
    }
    // Two days of the same month become "05"-style day numbers, with the year-month going into the
    // axis title. Days in different months of one year keep MM-dd, and the year goes into the
    // title.
    const bool oneMonth = allDays && months.size() == 1;
    const bool oneYear = allDays && years.size() == 1;
    QStringList categories;
    for (const StatPoint &point : points)
        categories.append(oneMonth ? point.Label.mid(8) : oneYear ? point.Label.mid(5) : point.Label);
    // In the one-month case the set holds a single entry, which is exactly the part dropped from
    // the labels.
    const QString dropped = oneMonth ? *months.begin() : oneYear ? *years.begin() : QString();

    // A category axis of our own rather than the bar chart's: its labels can leave
    // categories out, where the bar chart's would shorten every one of them to "…".
    auto *xAxis = new QCategoryAxis;
    xAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Category i sits at x = i, so this range gives each category a slot one unit wide; 3
    // categories span -0.5 to 2.5.
    xAxis->setRange(-0.5, double(categories.size()) - 0.5);
    xAxis->setStartValue(-0.5);
    xAxis->setTitleText(dropped.isEmpty() ? FXTitle
                                          : FXTitle + QStringLiteral(" (") + dropped + QLatin1Char(')'));
    xAxis->setGridLineVisible(false);
    xAxis->setTruncateLabels(false);
    FXAxis = xAxis;
    FCategories = categories;
    auto *yAxis = new QValueAxis;
    yAxis->setTitleText(FYTitle);
    yAxis->setLabelFormat(QStringLiteral("%.2f"));
    // Both bounds start at zero so that zero is always on the axis, whether all totals are
    // positive or all negative.
    double low = 0;
    double high = 0;
    for (const StatPoint &point : points) {
        low = std::min(low, Yuan(point.Value));
        high = std::max(high, Yuan(point.Value));
    }
    // Adds ten percent of headroom above the highest total. If every total is zero, high equals
    // low and the range becomes 0 to 1 rather than empty. If every total is negative, the top is 0
    // × 1.1 = 0.
    yAxis->setRange(low, high > low ? high * 1.1 : low + 1);
    yAxis->applyNiceNumbers();
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    // Points are copied into the handler so it stays valid after the caller's list is gone; the
    // hovered x is rounded to the nearest category index.
    auto hoverAt = [this, points](const QPointF &at, bool state) {
        const int index = int(std::lround(at.x()));
        if (state && index >= 0 && index < points.size())
            ShowValue(points[index].Label, Yuan(points[index].Value));
        else
            QToolTip::hideText();
    };

    QAbstractSeries *series = nullptr;
    if (style == Bars) {
        // Up to MaximumColouredBars points, each bar gets its own set and colour; beyond that, all
        // bars share one set and one colour.
        if (points.size() <= MaximumColouredBars) {
            // One set per bar, each with its value only in its own column: a colour per bar.
            auto *bars = new QStackedBarSeries;
            for (int i = 0; i < points.size(); ++i) {
                auto *set = new QBarSet(points[i].Label);
                for (int j = 0; j < points.size(); ++j)
                    set->append(i == j ? Yuan(points[i].Value) : 0.0);
                set->setColor(PaletteColour(i));
                set->setBorderColor(PaletteColour(i).darker(120));
                bars->append(set);
            }
            bars->setBarWidth(0.7);
            connect(bars, &QStackedBarSeries::hovered, this,
                    [this, points](bool state, int index, QBarSet *) {
                        if (state && index >= 0 && index < points.size())
                            ShowValue(points[index].Label, Yuan(points[index].Value));
                        else
                            QToolTip::hideText();
                    });
            series = bars;
        } else {
            auto *bars = new QBarSeries;
            auto *set = new QBarSet(SeriesTitle);
            for (const StatPoint &point : points)
                set->append(Yuan(point.Value));
            set->setColor(PaletteColour(0));
            bars->append(set);
            connect(bars, &QBarSeries::hovered, this, [this, points](bool state, int index, QBarSet *) {
                if (state && index >= 0 && index < points.size())
                    ShowValue(points[index].Label, Yuan(points[index].Value));
                else
                    QToolTip::hideText();
            });
            series = bars;
        }
    } else {
        // Scatter and line series share QXYSeries, so one filling loop serves the Points, Line and
        // Area styles.
        auto *line = style == Points ? static_cast<QXYSeries *>(new QScatterSeries) : new QLineSeries;
        for (int i = 0; i < points.size(); ++i)
            line->append(i, Yuan(points[i].Value));
        if (style == Points) {
            auto *scatter = static_cast<QScatterSeries *>(line);
            scatter->setMarkerSize(11);
            scatter->setColor(PaletteColour(0));
        } else {
            line->setPen(QPen(PaletteColour(0), 2));
            line->setPointsVisible(true);
        }
        connect(line, &QXYSeries::hovered, this, hoverAt);
        if (style == Area) {
            // The line built above becomes the upper boundary. With no lower series, the area is
            // filled down to zero.
            auto *area = new QAreaSeries(static_cast<QLineSeries *>(line));
            // An area series only borrows its boundary line; tie the line's life to it.
            line->setParent(area);
            QColor fill = PaletteColour(0);
            fill.setAlpha(140);
            area->setBrush(fill);
            area->setPen(QPen(PaletteColour(0), 2));
            // The area and its boundary line report hovers to the same handler.
            connect(area, &QAreaSeries::hovered, this, hoverAt);
            series = area;
        } else {
            series = line;
        }
    }
    series->setName(SeriesTitle);
    chart->addSeries(series);
    // Axes are attached only after addSeries, since a series must belong to the chart before
    // attachAxis takes effect.
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
    // Labels are chosen last, once the axis exists and FCategories is filled.
    LabelCategories();
}

void StatChartView::LabelCategories()
{
    if (FXAxis == nullptr)
        return;
    // Clears the labels of the previous pass, so each call starts from an empty axis.
    for (const QString &label : FXAxis->categoriesLabels())
        FXAxis->remove(label);
    const qsizetype count = FCategories.size();
    if (count == 0)
        return;
    const QFontMetrics metrics(FXAxis->labelsFont());
    int longest = 0;
    for (const QString &category : FCategories)
        longest = std::max(longest, metrics.horizontalAdvance(category));
    // The view less the room the value axis and the margins take: the plot itself is laid
    // out only after the labels are chosen.
    const double width = std::max(100, this->width() - 150);
    // Space per category. An 800-pixel view leaves 650 pixels, which for 30 categories is about
    // 21.7 pixels each.
    const double slot = width / double(count);
    // An upright label needs its widest text plus two average characters of gap; a turned label
    // needs about 1.4 line heights.
    const double upright = longest + metrics.averageCharWidth() * 2;
    const double turned = metrics.height() * 1.4;
    int step = 1;
    int angle = 0;
    // step is how many categories each shown label covers. With 21.7-pixel slots and a 16-pixel
    // line height, turned labels need 22.4 pixels, so ceil(22.4 / 21.7) = 2 and every second
    // category is labelled.
    if (slot < upright) {
        angle = -90;
        step = int(std::ceil(turned / slot));
        // Turned labels that would need fewer skips than upright ones are worth their height.
        if (step >= int(std::ceil(upright / slot))) {
            angle = 0;
            step = int(std::ceil(upright / slot));
        }
    }
    FXAxis->setLabelsAngle(angle);
    // Labels start at the first category and go on at every step-th one, each placed at its
    // category's own x value.
    for (qsizetype i = 0; i < count; i += step)
        FXAxis->append(FCategories[i], double(i));
}

QStringList StatChartView::ShownLabels() const
{
    // Returns the labels LabelCategories left after thinning; the list is empty for a pie or when
    // there is no data.
    return FXAxis == nullptr ? QStringList() : FXAxis->categoriesLabels();
}

void StatChartView::resizeEvent(QResizeEvent *event)
{
    QChartView::resizeEvent(event);
    // The slot width depends on the view's width, so the labels are chosen again on every resize.
    LabelCategories();
}

QString StatChartView::SaveAsPng(const QString &path) const
{
    // grab is non-const, hence the cast; it renders the view as currently shown, at its current
    // size.
    const QPixmap picture = const_cast<StatChartView *>(this)->grab();
    QByteArray png;
    QBuffer buffer(&png);
    // The image is encoded into memory first, so PublishBytes writes the file in one step. A
    // failure at any stage gives the same message.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")
        || PublishBytes(path, png, PublishedFileMode::FromUmask(), ExistingTarget::Replace) != 0)
        return QStringLiteral("无法写入文件“%1”").arg(QDir::toNativeSeparators(path));
    return {};
}

void StatChartView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    QAction *save = menu.addAction(FSavePicture);
    // Any choice other than the save action, including dismissing the menu, does nothing.
    if (menu.exec(event->globalPos()) != save)
        return;
    // Proposes the window title stamped with today's date, in the standard pictures location.
    const QString name
        = StampedFileName(window()->windowTitle(), QDate::currentDate()) + QStringLiteral(".png");
    const QString path
        = ChooseSaveFile(this, save->text(), ProposedExportPath(name, QStandardPaths::PicturesLocation),
                         QStringLiteral("PNG图片 (*.png)"), QStringLiteral("png"));
    // Nothing is saved when no path comes back from the dialog.
    if (path.isEmpty())
        return;
    const QString problem = SaveAsPng(path);
    // The operator sees the failure in an error box; nothing else is changed.
    if (!problem.isEmpty())
        ShowErrorBox(problem);
}
