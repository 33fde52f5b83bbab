// The receipts side of the desk: adding, changing, deleting, listing and exporting stored
// receipts. The rules live in the receipt store; this only moves texts between the
// widgets and the store and says what happened.
#include "ufrmMain.h"

#include "common/MessageBoxes.h"
#include "core/IniHelper.h"
#include "core/StringGridModel.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/SGridHelper.h"
#include "masterdata/CurrentUser.h"
#include "printing/ui/ReceiptPrinting.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptNumber.h"
#include "receipts/ReceiptStore.h"
#include "receipts/ui/ReceiptEditor.h"
#include "statistics/XlsxExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>

namespace {
const QString MainSection = QStringLiteral("Main");
} // namespace

void TfrmMain::ConnectReceiptHandlers()
{
    connect(Editor->btnOnlyAdd, &QPushButton::clicked, this, &TfrmMain::btnOnlyAddClick);
    connect(Editor->btnAddPrint, &QPushButton::clicked, this, &TfrmMain::btnAddPrintClick);
    connect(Editor->btnEdit, &QPushButton::clicked, this, &TfrmMain::btnEditClick);
    // A cleared editor holds no stored receipt any more, so there is nothing to change.
    connect(Editor->btnClean, &QPushButton::clicked, this, [this] { Editor->btnEdit->setEnabled(false); });
    connect(sgHistory, &QTableView::doubleClicked, this, &TfrmMain::sgHistoryDblClick);
    connect(mniDeleteSelectReceipt, &QAction::triggered, this, &TfrmMain::mniDeleteSelectReceiptClick);
    connect(mniDeleteAllReceipt, &QAction::triggered, this, &TfrmMain::mniDeleteAllReceiptClick);
    connect(cbbListFilter, &QComboBox::currentIndexChanged, this, &TfrmMain::cbbListFilterChange);
    connect(cbbTemplate, &QComboBox::activated, this, &TfrmMain::cbbTemplateChange);
    connect(btnExportExcel, &QPushButton::clicked, this, &TfrmMain::btnExportExcelClick);
    connect(btnPreviewReceipt, &QPushButton::clicked, this, [this] { PrintReceipt(true); });
    connect(btnPrintReceipt, &QPushButton::clicked, this, [this] { PrintReceipt(false); });
}

void TfrmMain::LoadReceiptList()
{
    ReceiptListSummary summary;
    if (!LoadReceiptRows(ReceiptListFilterFromIndex(cbbListFilter->currentIndex()), QDate::currentDate(),
                         HistoryModel, &summary))
        return;
    grpHistory->setTitle(ReceiptListCaption(summary));
    AutoSizeGridColumns(sgHistory);
}

void TfrmMain::cbbListFilterChange()
{
    LoadReceiptList();
    IniWriteInteger(MainSection, QStringLiteral("ReceiptListFilter"), cbbListFilter->currentIndex(), ConfigFile);
}

void TfrmMain::cbbTemplateChange()
{
    IniWriteInteger(MainSection, QStringLiteral("ReceiptTemplateIndex"), cbbTemplate->currentIndex(), ConfigFile);
}

std::optional<TReceiptMain> TfrmMain::GatherReceipt()
{
    const GatheredReceipt gathered = ::GatherReceipt(Editor->Values(), QDateTime::currentDateTime());
    if (!gathered.Receipt)
        ShowInfoBox(gathered.Error);
    return gathered.Receipt;
}

bool TfrmMain::AddReceiptFromEditor()
{
    std::optional<TReceiptMain> receipt = GatherReceipt();
    if (!receipt)
        return false;
    const StoreResult result = AddReceipt(*receipt, Editor->GuestRows());
    if (!result.Stored) {
        // The operator's input stays in the editor, so nothing typed is lost.
        ShowInfoBox(result.Message);
        return false;
    }
    LoadReceiptList();
    Editor->ShowNextReceiptNumber();
    ClearReceiptFields();
    ClearGuestGrid();
    Editor->btnEdit->setEnabled(false);
    return true;
}

void TfrmMain::btnOnlyAddClick()
{
    AddReceiptFromEditor();
}

void TfrmMain::btnAddPrintClick()
{
    if (!AddReceiptFromEditor())
        return;
    if (HistorySortProxy->rowCount() > 0)
        sgHistory->selectRow(0);
    PrintReceipt(true);
}

void TfrmMain::sgHistoryDblClick(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    if (!CurrentUser().IsAdministrator()) {
        ShowInfoBox(EditRefusedText);
        return;
    }
    ClearReceiptFields();
    ClearGuestGrid();
    const int row = HistorySortProxy->mapToSource(index).row();
    const ReceiptEditorValues values
        = ListedReceiptValues(HistoryModel->Row(row), Editor->chkAddDeposit->isChecked());
    if (values.ReceiptNO.isEmpty()) {
        Editor->btnEdit->setEnabled(false);
        return;
    }
    Editor->SetValues(values);
    Editor->SetEditedReceipt(values.ReceiptNO);
    if (const std::optional<QList<TGuest>> guests = LoadReceiptGuests(values.ReceiptNO))
        Editor->SetGuests(*guests);
    Editor->btnEdit->setEnabled(true);
}

void TfrmMain::btnEditClick()
{
    std::optional<TReceiptMain> receipt = GatherReceipt();
    if (!receipt)
        return;
    const StoreResult result = ChangeReceipt(CurrentUser(), Editor->EditedReceipt(), *receipt, Editor->GuestRows());
    if (!result.Stored) {
        ShowInfoBox(result.Message);
        return;
    }
    LoadReceiptList();
    Editor->ShowNextReceiptNumber();
    Editor->btnEdit->setEnabled(false);
    ClearReceiptFields();
    ClearGuestGrid();
}

QString TfrmMain::SelectedReceiptNumber() const
{
    const QModelIndex current = sgHistory->currentIndex();
    if (!current.isValid())
        return QString();
    return HistoryModel->Cell(HistorySortProxy->mapToSource(current).row(), ReceiptListColumnReceiptNO);
}

void TfrmMain::mniDeleteSelectReceiptClick()
{
    if (!CurrentUser().IsAdministrator()) {
        ShowInfoBox(DeleteRefusedText);
        return;
    }
    const QString number = SelectedReceiptNumber();
    if (number.isEmpty())
        return;
    DeleteReceiptAs(CurrentUser(), number);
    LoadReceiptList();
}

void TfrmMain::mniDeleteAllReceiptClick()
{
    if (!CurrentUser().IsAdministrator()) {
        ShowInfoBox(DeleteRefusedText);
        return;
    }
    if (!ConfirmBox(QStringLiteral("将删除全部收据，删除后不能恢复！\r\r选【是】继续删除，选【否】取消操作")))
        return;
    DeleteAllReceiptsAs(CurrentUser());
    LoadReceiptList();
    ClearReceiptFields();
    ClearGuestGrid();
    Editor->btnEdit->setEnabled(false);
}

void TfrmMain::btnExportExcelClick()
{
    const QString proposedName = ReceiptListExportFileName(QDate::currentDate());
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = ChooseSaveFile(this, btnExportExcel->text(), QDir(folder).filePath(proposedName),
                                        QStringLiteral("Excel文件 (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportModelToXlsx(HistorySortProxy, path, QStringLiteral("收据"), &error)) {
        ShowErrorBox(error);
        return;
    }
    ShowDoneBox(QStringLiteral("导出成功！"));
}

void TfrmMain::PrintReceipt(bool preview)
{
    const QString problem = ::PrintReceipt(SelectedReceiptNumber(), cbbTemplate->currentText(), preview, this);
    if (!problem.isEmpty())
        statusBar()->showMessage(problem, 15000);
}
