#pragma once

#include "statistics/ui/StatWindow.h"

class QGroupBox;
class QSplitter;
class QTableView;
class StringGridModel;

// Receipt statistics: the receipts of the chosen conditions one per row with their
// amounts, the totals in the result caption, the guests of a clicked receipt below.
class TfrmStatReceipt : public TfrmStatBase
{
    Q_OBJECT

public:
    explicit TfrmStatReceipt(QWidget *parent = nullptr);

    StatConditionsBox *gbCondition = nullptr;
    QGroupBox *gbMain = nullptr;
    QTableView *sgMain = nullptr;
    QSplitter *spltr2 = nullptr;
    QGroupBox *grpDetail = nullptr;
    QTableView *sgDetail = nullptr;

    QTableView *ResultGrid() const override { return sgMain; }
    StringGridModel *DetailModel() const { return FDetail; }

    void InitReceiptStatGrids();
    // The guests of the receipt in the row.
    void sgMainClick(int row);
    QString ReceiptNO() const { return FReceiptNO; }

protected:
    StatRunner::Job MakeJob(const StatConditions &conditions) const override;
    void ResultShown() override;
    // A chart takes the whole result area: the guests belong to rows of the grid.
    void StyleShown(bool chart) override;

private:
    StatTableModel *FMain = nullptr;
    StringGridModel *FDetail = nullptr;
    QString FReceiptNO;
};
