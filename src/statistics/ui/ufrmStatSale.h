#pragma once

#include "statistics/ui/StatWindow.h"

class QTableView;

// Sales statistics: per room number the receipts of the chosen conditions added up.
class TfrmStatSale : public TfrmStatBase
{
    Q_OBJECT

public:
    explicit TfrmStatSale(QWidget *parent = nullptr);

    StatConditionsBox *grpCondition = nullptr;
    QTableView *sg1 = nullptr;

    QTableView *ResultGrid() const override { return sg1; }
    void InitSalesStatGrid();

protected:
    StatRunner::Job MakeJob(const StatConditions &conditions) const override;
};
