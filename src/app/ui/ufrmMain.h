#pragma once

#include "common/ReceiptRecords.h"
#include "receipts/ui/ReceiptHistoryView.h"

#include <QMainWindow>

#include <optional>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QModelIndex;
class QPushButton;
class QStatusBar;
class QTableView;
class ReceiptEditor;

// The desk itself: the receipt editor above, the stored receipts below, who is logged in
// and where the program lives in the status bar, and the menu that opens every other
// window. It lives from the login to the end of the program.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;

    QGroupBox *grpEdit = nullptr;
    ReceiptEditor *Editor = nullptr;

    ReceiptHistoryView *grpHistory = nullptr;
    // Widgets of the history that callers of the desk reach by these names.
    QComboBox *cbbTemplate = nullptr;
    QComboBox *cbbListFilter = nullptr;
    QPushButton *btnPreviewReceipt = nullptr;
    QPushButton *btnPrintReceipt = nullptr;
    QTableView *sgHistory = nullptr;

    QStatusBar *stat1 = nullptr;
    QLabel *stat1Panel0 = nullptr;
    QLabel *stat1Panel1 = nullptr;

    QMenuBar *mm1 = nullptr;
    QMenu *mniSystem = nullptr;
    QAction *mniUserMgr = nullptr;
    QAction *mniBackupDatabase = nullptr;
    QAction *mniRestoreDatabase = nullptr;
    QAction *mniOpenBackupFolder = nullptr;
    QAction *mniTranslate = nullptr;
    QMenu *mniLanguage = nullptr;
    QAction *mniSkin = nullptr;
    QAction *mniN2 = nullptr;
    QAction *mniSqlServer = nullptr;
    QMenu *mniBaseData = nullptr;
    QAction *mniReceiptNO = nullptr;
    QAction *mniCashieer = nullptr;
    QAction *mniRemark = nullptr;
    QAction *mniTemplate = nullptr;
    QAction *mniPrintSetting = nullptr;
    QAction *mniStatReceipt = nullptr;
    QAction *mniStatSale = nullptr;
    QAction *mniShiftReport = nullptr;
    QMenu *mniHelper = nullptr;
    QAction *mniHelp = nullptr;
    QAction *mniHomePage = nullptr;
    QAction *mniContactQQ = nullptr;
    QAction *mniContactWangWang = nullptr;

    // Headers of both grids, widths and row numbers of the guest grid.
    void SetupGrids();
    void BindRoomCombo();
    void LookupRoom();
    void ClearReceiptFields();
    void ClearGuestGrid();
    // The stored receipts of the chosen period, with their sums in the title of the list.
    void LoadReceiptList();
    // The receipt templates of Data/Template, by name without ".tpl".
    void BindTemplateCombo();
    // The database copy made every time the desk is closed.
    void RunExitBackup();

    void BuildLanguageMenu();
    void LanguageMenuClick(QAction *item);
    void CreateDesktopShortcut();

    void mniSystemClick(QAction *item);
    void mniBaseDataClick(QAction *item);
    void mniTemplateClick();
    void mniPrintSettingClick();
    void mniStatReceiptClick(QAction *item);
    void mniStatSaleClick(QAction *item);
    // Administrators choose any clerk there, a clerk sees their own shift.
    void mniShiftReportClick();
    void mniSqlServerClick();
    void mniSkinClick();
    void mniHelperClick(QAction *item);
    void stat1DblClick();
    void imgRefreshTemplateClick();
    void ShowReceiptNumberSettings();
    // A template chosen in the template window opens in the report designer.
    void OpenTemplate(const QString &templatePath);

    // Stored receipts.
    void btnOnlyAddClick();
    void btnAddPrintClick();
    void btnEditClick();
    void sgHistoryDblClick(const QModelIndex &index);
    void mniDeleteSelectReceiptClick();
    void mniDeleteAllReceiptClick();
    void cbbListFilterChange();
    void cbbTemplateChange();
    void btnExportExcelClick();
    // The receipt loaded in the editor, or else the selected one, as a PDF named after it.
    void btnSaveReceiptPdfClick();
    QString DeskReceiptNumber() const;
    // The receipt of the selected row through the chosen template, shown or printed.
    void PrintReceipt(bool preview);
    void PrintReceiptNumber(const QString &number, bool preview);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CreateMenu();
    void CreateEditArea();
    void CreateHistoryArea();
    void CreateStatusBar();
    void LayOutWindow();
    void PlaceAtDesignSize();
    void FormCreate();
    void FormShow();
    void FormResize();
    void OpenBackupFolder();
    void ShowLastExitBackupFailure();
    void ConnectReceiptHandlers();
    // The editor's receipt ready to store; empty, after telling the operator why, when a
    // price, deposit or nights text is no number.
    std::optional<TReceiptMain> GatherReceipt();
    // Stores the editor's receipt and makes its row the current one of the list. The number
    // it was stored under, empty when it was not stored.
    QString AddReceiptFromEditor();
    // The buttons and menu entries that store or delete, off while one of them works.
    QList<QObject *> StoringControls() const;

    // The windows that are not part of the desk yet; each menu entry has its place here.
    void ShowUserWindow();
    void ShowDatabaseBackupWindow();
    void ShowDatabaseRestoreWindow();
    void ShowTranslateWindow();
    void ShowRoomWindow();
    void ShowRemarkWindow();

    bool FFormShown = false;
};
