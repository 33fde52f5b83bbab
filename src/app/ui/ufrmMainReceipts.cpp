// The receipts side of the desk: adding and changing receipts from the editor, loading a
// listed one into it, and printing and exporting what the history view lists. The rules
// live in the receipt store; this only moves texts between the widgets and the store and
// says what happened.
#include "ufrmMain.h"

#include "common/MessageBoxes.h"
#include "common/MessageText.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/WindowWait.h"
#include "masterdata/CurrentUser.h"
#include "printing/ui/ReceiptPrinting.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptStore.h"
#include "receipts/ui/ReceiptEditor.h"
#include "statistics/XlsxExport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>

// Dereferences Editor's and grpHistory's widgets, so it must run after both exist.
void TfrmMain::ConnectReceiptHandlers()
{
    connect(Editor->btnOnlyAdd, &QPushButton::clicked, this, &TfrmMain::btnOnlyAddClick);
    connect(Editor->btnAddPrint, &QPushButton::clicked, this, &TfrmMain::btnAddPrintClick);
    connect(Editor->btnEdit, &QPushButton::clicked, this, &TfrmMain::btnEditClick);
    // A cleared editor holds no stored receipt any more, so there is nothing to change.
    connect(Editor->btnClean, &QPushButton::clicked, this, [this] { Editor->btnEdit->setEnabled(false); });
    connect(grpHistory->sgHistory, &QTableView::doubleClicked, this, &TfrmMain::sgHistoryDblClick);
    // After all receipts are deleted, a receipt loaded in the editor no longer exists, so the
    // editor is emptied and changing is turned off.
    connect(grpHistory, &ReceiptHistoryView::AllReceiptsDeleted, this, [this] {
        ClearReceiptFields();
        ClearGuestGrid();
        Editor->btnEdit->setEnabled(false);
    });
    // Another desk may have used the next number, so the editor looks it up again.
    connect(grpHistory, &ReceiptHistoryView::OtherDesksWrote, Editor, &ReceiptEditor::FollowNextReceiptNumber);
    connect(grpHistory->btnExportExcel, &QPushButton::clicked, this, &TfrmMain::btnExportExcelClick);
    connect(grpHistory->btnPreviewReceipt, &QPushButton::clicked, this, [this] { PrintReceipt(true); });
    connect(grpHistory->btnPrintReceipt, &QPushButton::clicked, this, [this] { PrintReceipt(false); });
    // This entry always uses the selected row, unlike btnSaveReceiptPdfClick, which prefers the
    // receipt loaded in the editor.
    connect(grpHistory->mniSaveReceiptPdf, &QAction::triggered, this, [this] {
        SaveReceiptAsPdf(grpHistory->SelectedReceiptNumber(), grpHistory->cbbTemplate->currentText(),
                         grpHistory->mniSaveReceiptPdf->text(), this);
    });
    connect(grpHistory->btnSaveReceiptPdf, &QPushButton::clicked, this, &TfrmMain::btnSaveReceiptPdfClick);
}

void TfrmMain::LoadReceiptList()
{
    grpHistory->LoadReceiptList();
}

void TfrmMain::cbbListFilterChange()
{
    grpHistory->cbbListFilterChange();
}

void TfrmMain::cbbTemplateChange()
{
    grpHistory->cbbTemplateChange();
}

std::optional<TReceiptMain> TfrmMain::GatherReceipt()
{
    // The qualified name calls the free function, not this member of the same name. The current
    // date and time go in with the editor's values.
    const GatheredReceipt gathered = ::GatherReceipt(Editor->Values(), QDateTime::currentDateTime());
    if (!gathered.Receipt)
        ShowInfoBox(gathered.Error);
    return gathered.Receipt;
}

// Returns empty without a message while a WindowWait already runs on the desk, so a second click
// during storing does nothing. After a successful store, the list takes the new row, that row is
// selected, the next number is shown, and the fields and the edit button are reset.
QString TfrmMain::AddReceiptFromEditor()
{
    if (WindowWait::IsWaiting(this))
        return QString();
    std::optional<TReceiptMain> receipt = GatherReceipt();
    if (!receipt)
        return QString();
    // StoringControls stay disabled while wait lives.
    WindowWait wait(this, StoringControls());
    const StoreResult result
        = wait.Run([receipt = *receipt, guests = Editor->GuestRows()] { return AddReceipt(receipt, guests); });
    if (!result.Stored) {
        // The operator's input stays in the editor, so nothing typed is lost.
        ShowInfoBox(result.Message);
        return QString();
    }
    grpHistory->ReceiptAdded(result.ReceiptNO);
    // Found by its number: a sort the operator chose may list it anywhere.
    grpHistory->SelectReceipt(result.ReceiptNO);
    Editor->ShowNextReceiptNumber();
    ClearReceiptFields();
    ClearGuestGrid();
    Editor->btnEdit->setEnabled(false);
    return result.ReceiptNO;
}

// The controls that WindowWait turns off during adding and changing.
QList<QObject *> TfrmMain::StoringControls() const
{
    return {Editor->btnOnlyAdd, Editor->btnAddPrint, Editor->btnEdit, grpHistory->mniDeleteSelectReceipt,
            grpHistory->mniDeleteAllReceipt};
}

void TfrmMain::btnOnlyAddClick()
{
    AddReceiptFromEditor();
}

void TfrmMain::btnAddPrintClick()
{
    const QString number = AddReceiptFromEditor();
    if (number.isEmpty())
        return;
    // The receipt just stored, even when the chosen period does not list it.
    PrintReceiptNumber(number, true);
}

// Only administrators may load a listed receipt. The fields are cleared first so nothing of an
// earlier receipt stays. An empty number means the row gave no receipt, and editing stays off. If
// no guests come back, the guest grid stays empty but changing is still allowed.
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
    const ReceiptEditorValues values
        = ListedReceiptValues(grpHistory->ListedRow(index), Editor->chkAddDeposit->isChecked());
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

// Same guard and wait as adding. ChangeReceipt gets the number that was loaded and the gathered
// receipt, whose number may differ, and ReceiptChanged gets both so the list can replace the old
// row. EditedReceipt still holds the loaded number when read after the store.
void TfrmMain::btnEditClick()
{
    if (WindowWait::IsWaiting(this))
        return;
    std::optional<TReceiptMain> receipt = GatherReceipt();
    if (!receipt)
        return;
    WindowWait wait(this, StoringControls());
    const StoreResult result
        = wait.Run([user = CurrentUser(), loaded = Editor->EditedReceipt(), receipt = *receipt,
                    guests = Editor->GuestRows()] { return ChangeReceipt(user, loaded, receipt, guests); });
    if (!result.Stored) {
        ShowInfoBox(result.Message);
        return;
    }
    grpHistory->ReceiptChanged(Editor->EditedReceipt(), result.ReceiptNO);
    Editor->ShowNextReceiptNumber();
    Editor->btnEdit->setEnabled(false);
    ClearReceiptFields();
    ClearGuestGrid();
}

void TfrmMain::mniDeleteSelectReceiptClick()
{
    grpHistory->mniDeleteSelectReceiptClick();
}

void TfrmMain::mniDeleteAllReceiptClick()
{
    grpHistory->mniDeleteAllReceiptClick();
}

// A cancelled dialog gives an empty path and nothing is written. The export reads the history's
// sort proxy, so rows come in the order the list shows.
void TfrmMain::btnExportExcelClick()
{
    const QString proposedName = ReceiptListExportFileName(QDate::currentDate());
    const QString path
        = ChooseSaveFile(this, grpHistory->btnExportExcel->text(), ProposedExportPath(proposedName),
                         QStringLiteral("Excel文件 (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    if (!ExportModelToXlsx(grpHistory->HistorySortProxy, path, QStringLiteral("收据"), &error)) {
        ShowErrorBox(error);
        return;
    }
    ShowDoneBox(QStringLiteral("导出成功！"));
}

QString TfrmMain::DeskReceiptNumber() const
{
    // A stored receipt loaded for changing is what the operator is looking at; the row it
    // came from may have scrolled away or another been clicked since.
    if (Editor->btnEdit->isEnabled() && !Editor->EditedReceipt().isEmpty())
        return Editor->EditedReceipt();
    return grpHistory->SelectedReceiptNumber();
}

void TfrmMain::btnSaveReceiptPdfClick()
{
    SaveReceiptAsPdf(DeskReceiptNumber(), grpHistory->cbbTemplate->currentText(),
                     grpHistory->btnSaveReceiptPdf->text(), this);
}

void TfrmMain::PrintReceipt(bool preview)
{
    PrintReceiptNumber(grpHistory->SelectedReceiptNumber(), preview);
}

// An empty problem means it printed. Otherwise the translated problem shows in the status bar for
// 15000 ms, not in a box.
void TfrmMain::PrintReceiptNumber(const QString &number, bool preview)
{
    const QString problem = ::PrintReceipt(number, grpHistory->cbbTemplate->currentText(), preview, this);
    if (!problem.isEmpty())
        statusBar()->showMessage(TranslatedMessage(problem), 15000);
}
