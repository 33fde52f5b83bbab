#include "ufrmMain.h"

#include "maintenance/BackupFolder.h"
#include "app/ui/DeploymentLinks.h"
#include "app/ui/ProgramIcon.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowRegistry.h"
#include "app/ui/ufrmHelp.h"
#include "common/AppPaths.h"
#include "core/ui/ComboBoxHelper.h"
#include "core/DesktopShortcut.h"
#include "core/IniHelper.h"
#include "common/MessageBoxes.h"
#include "core/ui/SGridHelper.h"
#include "core/StringGridModel.h"
#include "localisation/ui/FormTranslator.h"
#include "localisation/LanguageHelper.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ui/DeskButton.h"
#include "receipts/ui/GridLook.h"
#include "receipts/ui/ReceiptEditor.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ui/RefreshPicture.h"
#include "masterdata/ui/ufrmRemark.h"
#include "masterdata/ui/ufrmRoom.h"
#include "masterdata/ui/ufrmUser.h"
#include "printing/ui/ReceiptPrinting.h"
#include "printing/ui/TemplateCombo.h"
#include "printing/ui/ufrmPrintSetting.h"
#include "printing/ui/ufrmTemplate.h"
#include "receipts/ui/ufrmReceiptNO.h"
#include "report/ui/ReportDesigner.h"
#include "statistics/ui/ufrmStatReceipt.h"
#include "statistics/ui/ufrmStatSale.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const char *const TagProperty = "Tag";
const QString WindowFontFamily = QStringLiteral("Noto Sans CJK SC");
const QSize DesignClientSize(982, 641);

QAction *NewEntry(QObject *owner, const char *name, const QString &caption, const QVariant &tag = {})
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    if (tag.isValid())
        action->setProperty(TagProperty, tag);
    return action;
}

QMenu *NewSubmenu(QMenuBar *bar, const char *name, const QString &caption, const QVariant &tag = {})
{
    QMenu *menu = bar->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    if (tag.isValid())
        menu->menuAction()->setProperty(TagProperty, tag);
    return menu;
}

void PutIntoGroup(QGroupBox *group, QWidget *content)
{
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(content);
}

int TagOf(const QAction *item)
{
    return item != nullptr ? item->property(TagProperty).toInt() : 0;
}

void OpenFolder(const QString &folder)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    // The program's font, not only the window's: every window of the desk, and the look
    // switched on and off at run time, start from it. In points (13 pixels on an
    // ordinary screen), so windows that enlarge a font by points keep working.
    QFont programFont(WindowFontFamily);
    programFont.setPointSizeF(9.75);
    QApplication::setFont(programFont);
    setFont(programFont);
    setWindowIcon(ProgramIcon());

    CreateMenu();
    CreateEditArea();
    CreateHistoryArea();
    CreateStatusBar();
    LayOutWindow();
    FormCreate();
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::CreateMenu()
{
    mm1 = menuBar();
    mm1->setObjectName(QStringLiteral("mm1"));

    mniSystem = NewSubmenu(mm1, "mniSystem", QStringLiteral("系统功能"), 0);
    mniUserMgr = NewEntry(mniSystem, "mniUserMgr", QStringLiteral("用户管理"), 1);
    mniBackupDatabase = NewEntry(mniSystem, "mniBackupDatabase", QStringLiteral("备份数据"), 2);
    mniRestoreDatabase = NewEntry(mniSystem, "mniRestoreDatabase", QStringLiteral("还原数据"), 3);
    mniOpenBackupFolder = NewEntry(mniSystem, "mniOpenBackupFolder", QStringLiteral("备份目录"), 4);
    mniTranslate = NewEntry(mniSystem, "mniTranslate", QStringLiteral("自定义文字"), 5);
    mniSystem->addActions(
        {mniUserMgr, mniBackupDatabase, mniRestoreDatabase, mniOpenBackupFolder, mniTranslate});
    mniLanguage = mniSystem->addMenu(QStringLiteral("切换语言"));
    mniLanguage->setObjectName(QStringLiteral("mniLanguage"));
    mniLanguage->menuAction()->setObjectName(QStringLiteral("mniLanguage"));
    mniSkin = NewEntry(mniSystem, "mniSkin", QStringLiteral("启用美化功能"), 99999);
    mniSkin->setCheckable(true);
    mniN2 = NewEntry(mniSystem, "mniN2", QStringLiteral("创建桌面快捷方式"), 6);
    mniSystem->addActions({mniSkin, mniN2});
    for (QAction *item : mniSystem->actions()) {
        if (item != mniSkin && item != mniLanguage->menuAction())
            connect(item, &QAction::triggered, this, [this, item] { mniSystemClick(item); });
    }
    connect(mniSkin, &QAction::triggered, this, &TfrmMain::mniSkinClick);

    // Kept for the shared database of several desks; nothing shows it yet.
    mniSqlServer = NewEntry(mm1, "mniSqlServer", QStringLiteral("远程连接"));
    mniSqlServer->setVisible(false);
    mm1->addAction(mniSqlServer);
    connect(mniSqlServer, &QAction::triggered, this, &TfrmMain::mniSqlServerClick);

    mniBaseData = NewSubmenu(mm1, "mniBaseData", QStringLiteral("基础资料"), 0);
    mniReceiptNO = NewEntry(mniBaseData, "mniReceiptNO", QStringLiteral("收据编号"), 1);
    mniCashieer = NewEntry(mniBaseData, "mniCashieer", QStringLiteral("房间信息"), 2);
    mniRemark = NewEntry(mniBaseData, "mniRemark", QStringLiteral("备注"), 3);
    for (QAction *item : {mniReceiptNO, mniCashieer, mniRemark}) {
        mniBaseData->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { mniBaseDataClick(item); });
    }

    mniTemplate = NewEntry(mm1, "mniTemplate", QStringLiteral("设计打印模板"));
    mniPrintSetting = NewEntry(mm1, "mniPrintSetting", QStringLiteral("打印设置"));
    mniStatReceipt = NewEntry(mm1, "mniStatReceipt", QStringLiteral("收据统计"), 1);
    mniStatSale = NewEntry(mm1, "mniStatSale", QStringLiteral("销量统计"), 2);
    mm1->addActions({mniTemplate, mniPrintSetting, mniStatReceipt, mniStatSale});
    connect(mniTemplate, &QAction::triggered, this, &TfrmMain::mniTemplateClick);
    connect(mniPrintSetting, &QAction::triggered, this, &TfrmMain::mniPrintSettingClick);
    connect(mniStatReceipt, &QAction::triggered, this, [this] { mniStatReceiptClick(mniStatReceipt); });
    connect(mniStatSale, &QAction::triggered, this, [this] { mniStatSaleClick(mniStatSale); });

    mniHelper = NewSubmenu(mm1, "mniHelper", QStringLiteral("帮助"));
    mniHelp = NewEntry(mniHelper, "mniHelp", QStringLiteral("使用说明"), 1);
    mniHelper->addAction(mniHelp);
    mniHelper->addSeparator()->setObjectName(QStringLiteral("mniN38"));
    mniHomePage = NewEntry(mniHelper, "mniHomePage", QStringLiteral("竹砾软件官网"), 2);
    mniContactQQ = NewEntry(mniHelper, "mniContactQQ", QStringLiteral("联系QQ客服"), 3);
    mniContactWangWang = NewEntry(mniHelper, "mniContactWangWang", QStringLiteral("联系旺旺客服"), 4);
    mniHelper->addActions({mniHomePage, mniContactQQ, mniContactWangWang});
    for (QAction *item : {mniHelp, mniHomePage, mniContactQQ, mniContactWangWang})
        connect(item, &QAction::triggered, this, [this, item] { mniHelperClick(item); });
}

void TfrmMain::CreateEditArea()
{
    grpEdit = new QGroupBox(QStringLiteral("【收据编辑】"), this);
    grpEdit->setObjectName(QStringLiteral("grpEdit"));
    Editor = new ReceiptEditor(grpEdit);
    PutIntoGroup(grpEdit, Editor);
    grpEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    connect(Editor, &ReceiptEditor::ReceiptNumberSettingsRequested, this,
            &TfrmMain::ShowReceiptNumberSettings);
}

void TfrmMain::CreateHistoryArea()
{
    grpHistory = new QGroupBox(QStringLiteral("【收据记录：0】"), this);
    grpHistory->setObjectName(QStringLiteral("grpHistory"));
    auto *content = new QWidget(grpHistory);
    content->setObjectName(QStringLiteral("HistoryArea"));

    QFont captionFont = font();
    captionFont.setPixelSize(15);
    lbl4 = new QLabel(QStringLiteral("打印模板"), content);
    lbl4->setObjectName(QStringLiteral("lbl4"));
    lbl4->setFont(captionFont);
    cbbTemplate = new QComboBox(content);
    cbbTemplate->setObjectName(QStringLiteral("cbbTemplate"));
    cbbTemplate->setMinimumWidth(255);
    imgRefreshTemplate = new RefreshPicture(content);
    imgRefreshTemplate->setObjectName(QStringLiteral("imgRefreshTemplate"));
    imgRefreshTemplate->setToolTip(QStringLiteral("刷新"));
    lbl16 = new QLabel(QStringLiteral("显示范围"), content);
    lbl16->setObjectName(QStringLiteral("lbl16"));
    lbl16->setFont(captionFont);
    cbbListFilter = new QComboBox(content);
    cbbListFilter->setObjectName(QStringLiteral("cbbListFilter"));
    cbbListFilter->addItems(
        {QStringLiteral("全部单据"), QStringLiteral("当天单据"), QStringLiteral("当月单据")});
    cbbListFilter->setCurrentIndex(0);
    cbbListFilter->setMinimumWidth(100);

    auto newButton = [content](const QString &text, const char *name) {
        QPushButton *button = new DeskButton(text, QSize(100, 26), content);
        button->setObjectName(QLatin1String(name));
        return button;
    };
    btnExportExcel = newButton(QStringLiteral("导出收据"), "btnExportExcel");
    btnPreviewReceipt = newButton(QStringLiteral("预览收据"), "btnPreviewReceipt");
    btnPrintReceipt = newButton(QStringLiteral("打印收据"), "btnPrintReceipt");
    btnPrintReceipt->setDefault(true);
    for (QWidget *field : std::initializer_list<QWidget *>{cbbTemplate, cbbListFilter})
        field->setMinimumHeight(26);

    HistoryModel = new StringGridModel(this);
    HistoryModel->setObjectName(QStringLiteral("sgHistoryModel"));
    SetupReceiptHistoryModel(HistoryModel);
    HistorySortProxy = NewSortProxy(HistoryModel, this);

    sgHistory = new QTableView(content);
    sgHistory->setObjectName(QStringLiteral("sgHistory"));
    sgHistory->setModel(HistorySortProxy);
    sgHistory->setToolTip(QStringLiteral("双击修改收据"));
    sgHistory->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgHistory->setSelectionMode(QAbstractItemView::SingleSelection);
    sgHistory->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgHistory->setWordWrap(false);
    sgHistory->verticalHeader()->hide();
    sgHistory->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    sgHistory->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    sgHistory->horizontalHeader()->setStretchLastSection(true);
    // The list keeps the order it was read in until the operator clicks a header.
    sgHistory->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    sgHistory->setSortingEnabled(true);
    ApplyGridLook(sgHistory, 13, 30);

    sgHistory->setContextMenuPolicy(Qt::CustomContextMenu);
    pmList = new QMenu(this);
    pmList->setObjectName(QStringLiteral("pmList"));
    mniDeleteSelectReceipt = NewEntry(pmList, "mniDeleteSelectReceipt", QStringLiteral("删除所选收据"));
    mniDeleteAllReceipt = NewEntry(pmList, "mniDeleteAllReceipt", QStringLiteral("删除全部收据"));
    pmList->addAction(mniDeleteSelectReceipt);
    pmList->addSeparator();
    pmList->addAction(mniDeleteAllReceipt);
    connect(sgHistory, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { pmList->popup(sgHistory->viewport()->mapToGlobal(at)); });
    connect(imgRefreshTemplate, &QAbstractButton::clicked, this, &TfrmMain::imgRefreshTemplateClick);
    ConnectReceiptHandlers();

    auto *tools = new QHBoxLayout;
    tools->setSpacing(8);
    tools->addWidget(lbl4);
    tools->addWidget(cbbTemplate, 2);
    tools->addWidget(imgRefreshTemplate);
    tools->addSpacing(24);
    tools->addWidget(lbl16);
    tools->addWidget(cbbListFilter, 1);
    tools->addStretch(1);
    tools->addWidget(btnExportExcel);
    tools->addWidget(btnPreviewReceipt);
    tools->addWidget(btnPrintReceipt);

    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(tools);
    layout->addWidget(sgHistory, 1);
    PutIntoGroup(grpHistory, content);
}

void TfrmMain::CreateStatusBar()
{
    stat1 = statusBar();
    stat1->setObjectName(QStringLiteral("stat1"));
    stat1->setToolTip(QStringLiteral("双击打开程序目录"));
    stat1Panel0 = new QLabel(stat1);
    stat1Panel0->setObjectName(QStringLiteral("stat1Panel0"));
    stat1Panel0->setMinimumWidth(300);
    stat1Panel1 = new QLabel(stat1);
    stat1Panel1->setObjectName(QStringLiteral("stat1Panel1"));
    stat1Panel1->setMinimumWidth(650);
    for (QLabel *panel : {stat1Panel0, stat1Panel1}) {
        panel->setToolTip(stat1->toolTip());
        panel->setTextFormat(Qt::PlainText);
        panel->installEventFilter(this);
    }
    stat1->addWidget(stat1Panel0);
    stat1->addWidget(stat1Panel1, 1);
    stat1->installEventFilter(this);
}

void TfrmMain::LayOutWindow()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("frmMainClient"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(10);
    layout->addWidget(grpEdit);
    layout->addWidget(grpHistory, 1);
    setCentralWidget(central);
}

void TfrmMain::PlaceAtDesignSize()
{
    // The design size below the menu, centred on the screen, for a desk that is not
    // maximised. The menu's height depends on the look, so it is measured with it.
    mm1->ensurePolished();
    resize(DesignClientSize + QSize(0, mm1->sizeHint().height()));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - rect().center());
    }
}

void TfrmMain::FormCreate()
{
    ApplySkin(ReadSetting(Settings::ActiveSkin));
    mniSkin->setChecked(IsSkinActive());
    LoadCurrentLanguageName();
    BuildLanguageMenu();
    SetupGrids();
    setWindowTitle(ProductTitleText);
    PlaceAtDesignSize();
    if (ReadSetting(Settings::WindowState) != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
    const QDate today = QDate::currentDate();
    Editor->edtCheckInDate->setDate(today);
    Editor->edtCheckOutDate->setDate(today);
    TranslateForm(this);
    Editor->ApplyPriceCaption();
    // Translated headers may be longer than the built-in ones.
    AutoSizeGridColumns(sgHistory);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!FFormShown) {
        FFormShown = true;
        FormShow();
    }
}

void TfrmMain::FormShow()
{
    const TCurrentUser &user = CurrentUser();
    stat1Panel0->setText(QStringLiteral("当前用户: ") + user.RealName + QStringLiteral(" [ ") + user.Power
                         + QStringLiteral(" ]"));
    stat1Panel1->setText(QStringLiteral("程序目录: ") + AppDir());
    Editor->edtPayee->setText(user.RealName);
    Editor->ShowNextReceiptNumber();
    BindRoomCombo();
    LookupRoom();
    Editor->BindRemarkCombo();
    BindTemplateCombo();
    {
        // Choosing the stored entries is no change of the operator's.
        const QSignalBlocker filterBlocker(cbbListFilter);
        const QSignalBlocker templateBlocker(cbbTemplate);
        cbbListFilter->setCurrentIndex(
            ReadSetting(Settings::ReceiptListFilter));
        cbbTemplate->setCurrentIndex(
            ReadSetting(Settings::ReceiptTemplateIndex));
    }
    Editor->SetCheckInClock(ReadSetting(Settings::CheckInTime));
    Editor->SetCheckInAndOutToNow();
    LoadReceiptList();
    LoadBackupFolder();
    Editor->SetAddDeposit(ReadSetting(Settings::AddDeposit));
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // Never refused and nothing asked: the desk closes, the database is copied once.
    RunExitBackup();
    event->accept();
}

void TfrmMain::RunExitBackup()
{
    // The copy into BackupFolder() goes here once the backup window is in the program.
}

void TfrmMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TfrmMain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        FormResize();
}

void TfrmMain::FormResize()
{
    // Only normal or maximised is kept: a desk must never come back minimised.
    const Qt::WindowStates state = windowState();
    if (state & (Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    WriteSetting(Settings::WindowState, (state & Qt::WindowMaximized) ? 1 : 0);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick
        && (watched == stat1 || watched == stat1Panel0 || watched == stat1Panel1)) {
        stat1DblClick();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::SetupGrids()
{
    Editor->SetupGuestGrid();
    HistoryModel->SetHeaderLabels(ReceiptHistoryHeaders());
    AutoSizeGridColumns(sgHistory);
}

void TfrmMain::BindRoomCombo()
{
    Editor->BindRoomCombo();
}

void TfrmMain::LookupRoom()
{
    Editor->LookupRoom();
}

void TfrmMain::ClearReceiptFields()
{
    Editor->ClearReceiptFields();
}

void TfrmMain::ClearGuestGrid()
{
    Editor->ClearGuestGrid();
}

void TfrmMain::BindTemplateCombo()
{
    ::BindTemplateCombo(cbbTemplate);
}

void TfrmMain::imgRefreshTemplateClick()
{
    // A new or removed template may move the others: the list starts again at the first,
    // and the stored choice stays until the operator picks one.
    BindTemplateCombo();
}

void TfrmMain::BuildLanguageMenu()
{
    mniLanguage->clear();
    for (const QString &name : GetLanguageList()) {
        QAction *item = mniLanguage->addAction(name);
        // The name is the file, whatever the menu text becomes in translation.
        item->setData(name);
        item->setCheckable(true);
        item->setChecked(name == CurrentLanguageName());
        connect(item, &QAction::triggered, this, [this, item] { LanguageMenuClick(item); });
    }
}

void TfrmMain::LanguageMenuClick(QAction *item)
{
    const QString name = item->data().toString();
    SetCurrentLanguageName(name);
    for (QAction *language : mniLanguage->actions())
        language->setChecked(language == item);
    WriteSetting(Settings::CurrentLanguage, name);
    CurrentMessagePresenter().Show(MessageKind::Report, ProgramTitle,
                                   QStringLiteral("设置成功，重启软件后生效！"));
}

void TfrmMain::mniSkinClick()
{
    ApplySkin(!IsSkinActive());
    mniSkin->setChecked(IsSkinActive());
    WriteSetting(Settings::ActiveSkin, IsSkinActive());
}

void TfrmMain::CreateDesktopShortcut()
{
    // Nothing is reported: a desktop that refuses the launcher leaves the desk as it was.
    WriteDesktopShortcut(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                         QCoreApplication::applicationFilePath(), ProgramIconFile());
}

void TfrmMain::OpenBackupFolder()
{
    const QString folder = BackupFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        OpenFolder(folder);
    else
        ShowInfoBox(QStringLiteral("尚未备份，目录不存在！"));
}

void TfrmMain::stat1DblClick()
{
    OpenFolder(AppDir());
}

void TfrmMain::mniSystemClick(QAction *item)
{
    switch (TagOf(item)) {
    case 1:
        ShowUserWindow();
        break;
    case 2:
        ShowDatabaseBackupWindow();
        break;
    case 3:
        ShowDatabaseRestoreWindow();
        break;
    case 4:
        OpenBackupFolder();
        break;
    case 5:
        ShowTranslateWindow();
        break;
    case 6:
        CreateDesktopShortcut();
        break;
    default:
        break;
    }
}

void TfrmMain::mniBaseDataClick(QAction *item)
{
    switch (TagOf(item)) {
    case 1:
        ShowReceiptNumberSettings();
        break;
    case 2:
        ShowRoomWindow();
        break;
    case 3:
        ShowRemarkWindow();
        break;
    default:
        break;
    }
}

void TfrmMain::ShowReceiptNumberSettings()
{
    WindowRegistry<TfrmReceiptNO>::Show(this, [this](TfrmReceiptNO *window) {
        connect(window, &TfrmReceiptNO::NumberSettingsSaved, Editor, &ReceiptEditor::ShowNextReceiptNumber);
    });
}

void TfrmMain::mniHelperClick(QAction *item)
{
    switch (TagOf(item)) {
    case 1:
        WindowRegistry<TfrmHelp>::Show(this);
        break;
    case 2:
        QDesktopServices::openUrl(QUrl(HomePageAddress));
        break;
    case 3:
        QDesktopServices::openUrl(QUrl(QQServiceAddress));
        break;
    case 4:
        QDesktopServices::openUrl(QUrl(WangWangServiceAddress));
        break;
    default:
        break;
    }
}

// The windows of the desk. Those not in the program yet show through
// WindowRegistry<Tfrm...>::Show(this) once they are.

void TfrmMain::ShowUserWindow()
{
    WindowRegistry<TfrmUser>::Show(this);
}

void TfrmMain::ShowDatabaseBackupWindow()
{
    // TfrmDatabaseBackup: a copy of the database on demand.
}

void TfrmMain::ShowDatabaseRestoreWindow()
{
    // TfrmDatabaseRestore: putting a copy back.
}

void TfrmMain::ShowTranslateWindow()
{
    // TfrmTranslate: the texts of the current language.
}

void TfrmMain::ShowRoomWindow()
{
    WindowRegistry<TfrmRoom>::Show(this);
}

void TfrmMain::ShowRemarkWindow()
{
    WindowRegistry<TfrmRemark>::Show(this);
}

void TfrmMain::mniTemplateClick()
{
    WindowRegistry<TfrmTemplate>::Show(this, [this](TfrmTemplate *window) {
        connect(window, &TfrmTemplate::TemplateOpenRequested, this, &TfrmMain::OpenTemplate);
    });
}

void TfrmMain::OpenTemplate(const QString &templatePath)
{
    OpenReportDesigner(templatePath, this, [](const ReportTemplate &report, QWidget *parent) {
        PreviewTemplate(report, parent);
    });
}

void TfrmMain::mniPrintSettingClick()
{
    WindowRegistry<TfrmPrintSetting>::Show(this);
}

void TfrmMain::mniStatReceiptClick(QAction *)
{
    WindowRegistry<TfrmStatReceipt>::Show(this);
}

void TfrmMain::mniStatSaleClick(QAction *)
{
    WindowRegistry<TfrmStatSale>::Show(this);
}

void TfrmMain::mniSqlServerClick()
{
    // TfrmSqlServer: the settings of a shared database server.
}
