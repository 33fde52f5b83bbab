#include "ufrmMain.h"

#include "app/login/WindowRegistry.h"
#include "app/ui/DeskKeys.h"
#include "app/ui/ProgramIcon.h"
#include "app/ui/Skin.h"
#include "common/AppPaths.h"
#include "common/MessageBoxes.h"
#include "common/MessageText.h"
#include "core/DesktopShortcut.h"
#include "core/IniHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/QtTranslations.h"
#include "localisation/ui/FormTranslator.h"
#include "maintenance/BackupFolder.h"
#include "maintenance/ExitBackup.h"
#include "maintenance/ui/ufrmDatabaseBackup.h"
#include "masterdata/CurrentUser.h"
#include "printing/ui/TemplateCombo.h"
#include "receipts/ui/ReceiptEditor.h"
#include "receipts/ui/RefreshPicture.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString WindowFontFamily = QStringLiteral("Noto Sans CJK SC");
const QSize DesignClientSize(982, 641);

void PutIntoGroup(QGroupBox *group, QWidget *content)
{
    auto *layout = new QVBoxLayout(group);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(content);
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
    grpHistory = new ReceiptHistoryView(this);
    cbbTemplate = grpHistory->cbbTemplate;
    cbbListFilter = grpHistory->cbbListFilter;
    btnPreviewReceipt = grpHistory->btnPreviewReceipt;
    btnPrintReceipt = grpHistory->btnPrintReceipt;
    sgHistory = grpHistory->sgHistory;
    connect(grpHistory->imgRefreshTemplate, &QAbstractButton::clicked, this,
            &TfrmMain::imgRefreshTemplateClick);
    ConnectReceiptHandlers();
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
    InstallDeskKeys(this);
    Editor->ApplyPriceCaption();
    // Translated headers may be longer than the built-in ones.
    grpHistory->AutoSizeColumns();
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
    stat1Panel0->setText(
        TranslateText(QStringLiteral("当前用户: %1 [ %2 ]")).arg(user.RealName, TranslateText(user.Power)));
    stat1Panel1->setText(TranslateText(QStringLiteral("程序目录: %1")).arg(AppDir()));
    Editor->edtPayee->setText(user.RealName);
    Editor->ShowNextReceiptNumber();
    BindRoomCombo();
    LookupRoom();
    Editor->BindRemarkCombo();
    BindTemplateCombo();
    grpHistory->RestoreStoredChoices();
    Editor->SetCheckInClock(ReadSetting(Settings::CheckInTime));
    Editor->SetCheckInAndOutToNow();
    // Before the first read, so nothing another desk stores meanwhile is missed.
    grpHistory->FollowOtherDesks();
    LoadReceiptList();
    LoadBackupFolder();
    ShowLastExitBackupFailure();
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
    if (IsExitBackupSuppressed())
        return;
    const QDateTime moment = QDateTime::currentDateTime();
    const MaintenanceOutcome outcome = WindowRegistry<TfrmDatabaseBackup>::Obtain(this)->btnBackupClick();
    RememberExitBackup(outcome, moment);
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
    grpHistory->SetupGrid();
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
    ::BindTemplateCombo(grpHistory->cbbTemplate);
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
    InstallQtTranslations(name);
    for (QAction *language : mniLanguage->actions())
        language->setChecked(language == item);
    WriteSetting(Settings::CurrentLanguage, name);
    CurrentMessagePresenter().Show(MessageKind::Report, ProgramTitle,
                                   TranslatedMessage(QStringLiteral("设置成功，重启软件后生效！")));
}

void TfrmMain::mniSkinClick()
{
    ApplySkin(!IsSkinActive());
    mniSkin->setChecked(IsSkinActive());
    WriteSetting(Settings::ActiveSkin, IsSkinActive());
}

void TfrmMain::CreateDesktopShortcut()
{
    // Nothing is reported: a desktop that refuses the launcher leaves the desk as it was. The
    // applications folder, because that is what menus and docks show; many desktops show no
    // files on the desktop itself.
    const QString executable = QCoreApplication::applicationFilePath();
    WriteDesktopShortcut(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation), executable,
                         ChooseDesktopShortcut(executable, ProgramIconFile()));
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

void TfrmMain::ShowLastExitBackupFailure()
{
    // The close stays silent; a backup that failed then is said here, and again at every
    // start until one succeeds.
    const QString failure = LastExitBackupFailureMessage();
    if (failure.isEmpty())
        return;
    auto *label = new QLabel(failure, stat1);
    label->setObjectName(QStringLiteral("stat1BackupFailure"));
    label->setStyleSheet(QStringLiteral("color: #b00020;"));
    stat1->addPermanentWidget(label);
}
