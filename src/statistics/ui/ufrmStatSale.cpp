/*
 * Builds the sales statistics window on TfrmStatBase: one result grid whose first two columns are
 * centred and columns 2 to 4 right-aligned. MakeJob hands the base a job that copies the
 * conditions and runs the sales statistics.
 */
#include "ufrmStatSale.h"

#include "core/ui/SGridHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "statistics/StatTable.h"

#include <QGroupBox>
#include <QTableView>
#include <QVBoxLayout>

TfrmStatSale::TfrmStatSale(QWidget *parent)
    : TfrmStatBase(QStringLiteral("销量统计"), "frmStatSale", "grpCondition", parent)
{
    grpCondition = Conditions;
    sg1 = new QTableView(gbResult);
    sg1->setObjectName(QStringLiteral("sg1"));
    sg1->setAccessibleName(QStringLiteral("统计结果"));
    auto *resultLayout = new QVBoxLayout(gbResult);
    resultLayout->setContentsMargins(6, 10, 6, 6);

    auto *model = new StatTableModel(SalesStatHeaders(), SalesStatColumnKinds(), this);
    model->SetColumnAlignment(0, Qt::AlignHCenter);
    model->SetColumnAlignment(1, Qt::AlignHCenter);
    for (int column = 2; column <= 4; ++column)
        model->SetColumnAlignment(column, Qt::AlignRight);
    SetupResult(gbResult, sg1, model, QStringLiteral("房号"));
    InitSalesStatGrid();
    TranslateForm(this);
    Conditions->FitButtonsToTexts();
    // The designed widths were made for the Chinese captions.
    FitColumnsToCaptions(sg1);
    // Taken after TranslateForm, so the saved caption is the translated one.
    FResultCaption = gbResult->title();
}

void TfrmStatSale::InitSalesStatGrid()
{
    // Column 0 is narrow at 50; columns 1 to 4 get 200 each.
    sg1->setColumnWidth(0, 50);
    for (int column = 1; column <= 4; ++column)
        sg1->setColumnWidth(column, 200);
}

StatRunner::Job TfrmStatSale::MakeJob(const StatConditions &conditions) const
{
    return [conditions](ReadConnection &connection, StatResult *result, QString *error) {
        return RunSalesStatistics(conditions, connection, result, error);
    };
}
