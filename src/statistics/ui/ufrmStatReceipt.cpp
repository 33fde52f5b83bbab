/*
 * Builds the receipt statistics window on TfrmStatBase: a vertical splitter with the receipt grid
 * above and the guests grid below, in the base's result box. MakeJob gives the base a job that
 * copies the conditions. When a new result is shown, ResultShown empties the guests pane. Clicking
 * a receipt row loads that receipt's guests by the number in column 1, and a chart style hides the
 * guests pane.
 */
#include "ufrmStatReceipt.h"

#include "core/StringGridModel.h"
#include "core/ui/SGridHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "statistics/StatTable.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

TfrmStatReceipt::TfrmStatReceipt(QWidget *parent)
    : TfrmStatBase(QStringLiteral("收据统计"), "frmStatReceipt", "gbCondition", parent)
{
    gbCondition = Conditions;
    spltr2 = new QSplitter(Qt::Vertical, gbResult);
    spltr2->setObjectName(QStringLiteral("spltr2"));
    spltr2->setHandleWidth(10);
    spltr2->setChildrenCollapsible(false);
    gbMain = new QGroupBox(QStringLiteral("收据信息"), spltr2);
    gbMain->setObjectName(QStringLiteral("gbMain"));
    sgMain = new QTableView(gbMain);
    sgMain->setObjectName(QStringLiteral("sgMain"));
    sgMain->setAccessibleName(QStringLiteral("收据信息"));
    grpDetail = new QGroupBox(QStringLiteral("客人信息"), spltr2);
    grpDetail->setObjectName(QStringLiteral("grpDetail"));
    sgDetail = new QTableView(grpDetail);
    sgDetail->setObjectName(QStringLiteral("sgDetail"));
    sgDetail->setAccessibleName(QStringLiteral("客人信息"));
    spltr2->addWidget(gbMain);
    spltr2->addWidget(grpDetail);
    // Extra height goes to the receipts; the guests pane keeps its size. The starting split is 250
    // to 150.
    spltr2->setStretchFactor(0, 1);
    spltr2->setStretchFactor(1, 0);
    spltr2->setSizes({250, 150});

    // Only the guests grid is added here; sgMain and gbMain are handed to SetupResult below.
    auto *mainLayout = new QVBoxLayout(gbMain);
    mainLayout->setContentsMargins(4, 4, 4, 4);
    auto *detailLayout = new QVBoxLayout(grpDetail);
    detailLayout->setContentsMargins(4, 4, 4, 4);
    detailLayout->addWidget(sgDetail);
    auto *resultLayout = new QVBoxLayout(gbResult);
    resultLayout->setContentsMargins(6, 6, 6, 6);
    resultLayout->addWidget(spltr2, 1);

    FMain = new StatTableModel(ReceiptStatHeaders(), ReceiptStatColumnKinds(), this);
    FMain->SetDefaultAlignment(Qt::AlignLeft);
    // Columns 0 to 5 are centred and 6 to 10 right-aligned; any later column keeps the left
    // default.
    for (int column = 0; column <= 5; ++column)
        FMain->SetColumnAlignment(column, Qt::AlignHCenter);
    for (int column = 6; column <= 10; ++column)
        FMain->SetColumnAlignment(column, Qt::AlignRight);
    FDetail = new StringGridModel(this);
    FDetail->SetDefaultAlignment(Qt::AlignHCenter);
    sgDetail->setModel(FDetail);
    SetupStatGrid(sgDetail);
    SetupResult(gbMain, sgMain, FMain, QStringLiteral("开单日期"));
    sgMain->horizontalHeader()->setDefaultSectionSize(64);

    connect(sgMain, &QTableView::clicked, this,
            [this](const QModelIndex &index) { sgMainClick(index.row()); });
    InitReceiptStatGrids();
    TranslateForm(this);
    Conditions->FitButtonsToTexts();
    // The designed widths were made for the Chinese captions.
    FitColumnsToCaptions(sgMain);
    FitColumnsToCaptions(sgDetail);
    // Taken after translation, so the saved caption is the translated one.
    FResultCaption = gbResult->title();
}

void TfrmStatReceipt::InitReceiptStatGrids()
{
    FDetail->SetHeaderLabels(GuestStatHeaders());
    const int widths[] = {50, 100, 100, 100, 200, 100, 300, 100};
    // The bound 8 must match the number of widths above.
    for (int column = 0; column < 8; ++column)
        sgDetail->setColumnWidth(column, widths[column]);
}

void TfrmStatReceipt::sgMainClick(int row)
{
    // The receipt number is read from column 1 of the result. When the guests cannot be loaded,
    // the guests grid is left untouched.
    FReceiptNO = FMain->Cell(row, 1);
    QList<QStringList> guests;
    if (!LoadReceiptGuests(FReceiptNO, &guests))
        return;
    FDetail->SetRows(guests);
}

StatRunner::Job TfrmStatReceipt::MakeJob(const StatConditions &conditions) const
{
    // Conditions are captured by value, so the job does not refer to the window.
    return [conditions](ReadConnection &connection, StatResult *result, QString *error) {
        return RunReceiptStatistics(conditions, connection, result, error);
    };
}

void TfrmStatReceipt::ResultShown()
{
    // The guests shown belonged to a receipt of the previous result.
    FDetail->Clear();
    FReceiptNO.clear();
}

void TfrmStatReceipt::StyleShown(bool chart)
{
    grpDetail->setVisible(!chart);
}
