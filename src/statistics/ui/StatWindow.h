#pragma once

#include "statistics/ui/StatConditions.h"
#include "statistics/ui/StatRunner.h"

#include <QWidget>

class QAbstractItemModel;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QTableView;
class StatChartView;
class StatTableModel;

// What the two statistics windows share: the conditions, the run off the window's thread
// with its busy mark and cancel button, the chart in place of the grid, the totals in the
// result caption and the three exports of the grid.
class TfrmStatBase : public QWidget
{
    Q_OBJECT

public:
    StatConditionsBox *Conditions = nullptr;
    QGroupBox *gbResult = nullptr;
    StatChartView *dbcht1 = nullptr;
    QWidget *pnlBusy = nullptr;
    QProgressBar *prgBusy = nullptr;
    QPushButton *btnCancel = nullptr;
    StatRunner *Runner = nullptr;

    // Starts a run with the conditions as they are set now; false while one is running, or
    // when the conditions cannot be meant (the operator is told why).
    bool btnStatClick();
    void btnExportExcelClick() { ExportGrid(StatExportKind::Excel); }
    void btnExportDocClick() { ExportGrid(StatExportKind::Word); }
    void btnExportHtmlClick() { ExportGrid(StatExportKind::Html); }
    void ExportGrid(StatExportKind kind);
    // The grid or the chart, by the show style.
    void ShowByStyle();

    // The grid that is shown and exported.
    virtual QTableView *ResultGrid() const = 0;
    StatTableModel *ResultModel() const { return FModel; }

Q_SIGNALS:
    // A run ended and its result (or the previous one, when cancelled) is shown.
    void RunFinished(StatOutcome outcome);

protected:
    TfrmStatBase(const QString &caption, const char *windowName, const char *conditionsName, QWidget *parent);

    // Builds the result area; called by the window once its own widgets exist.
    void SetupResult(QWidget *gridHolder, QTableView *grid, StatTableModel *model,
                     const QString &chartXTitle);
    // The read that runs on the worker thread; it must not touch the window.
    virtual StatRunner::Job MakeJob(const StatConditions &conditions) const = 0;
    virtual void ResultShown() {}
    // The chart (true) or the grid is now shown.
    virtual void StyleShown(bool chart) { Q_UNUSED(chart); }

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    QStackedLayout *FResultStack = nullptr;
    StatTableModel *FModel = nullptr;
    QList<StatPoint> FChart;
    QString FResultCaption;

private:
    void RunEnded(StatOutcome outcome, const QString &error);
};

// Grid settings both statistics windows use: whole-row selection, no editing, grid lines,
// rows of one height (a million rows scroll without measuring each), bold header.
void SetupStatGrid(QTableView *grid);
