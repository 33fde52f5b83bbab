// The main menu of the desk and the windows it opens. The menu is laid down as tables of
// entries, so its order, names, captions and Tags read the way the operator sees them.
#include "ufrmMain.h"

#include "app/ui/DeploymentLinks.h"
#include "app/login/WindowRegistry.h"
#include "app/ui/ufrmHelp.h"
#include "localisation/ui/ufrmTranslate.h"
#include "maintenance/ui/ufrmDatabaseBackup.h"
#include "maintenance/ui/ufrmDatabaseRestore.h"
#include "connection/ui/ufrmSqlServer.h"
#include "masterdata/CurrentUser.h"
#include "masterdata/ui/ufrmRemark.h"
#include "masterdata/ui/ufrmRoom.h"
#include "masterdata/ui/ufrmUser.h"
#include "printing/ui/ReceiptPrinting.h"
#include "printing/ui/ufrmPrintSetting.h"
#include "printing/ui/ufrmTemplate.h"
#include "receipts/ui/ReceiptEditor.h"
#include "receipts/ui/ufrmReceiptNO.h"
#include "report/ui/ReportDesigner.h"
#include "statistics/ui/ufrmStatReceipt.h"
#include "statistics/ui/ufrmShiftReport.h"
#include "statistics/ui/ufrmStatSale.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace {

// The dynamic property that holds each entry's Tag; the shared handlers read it back through TagOf
// to tell their entries apart.
const char *const TagProperty = "Tag";

// What a click on an entry runs: a handler of the desk, told which entry was clicked
// when several entries share it.
struct MenuClick
{
    // The empty click of separator entries, which are never connected.
    MenuClick() = default;
    // Not explicit, so a table entry can name a handler directly, as &Desk::mniSystemClick. The
    // handler's signature picks the overload, which sets Shared or Own.
    MenuClick(void (TfrmMain::*sharedHandler)(QAction *))
        : Shared(sharedHandler)
    {}
    MenuClick(void (TfrmMain::*handler)())
        : Own(handler)
    {}

    // A constructor sets only one of the pair; when the click runs, a set Shared is called with
    // the clicked action, and otherwise Own is called.
    void (TfrmMain::*Shared)(QAction *) = nullptr;
    void (TfrmMain::*Own)() = nullptr;
};

// One entry of the menu: the field of the desk that keeps it, its object name, caption
// and Tag (none when invalid), and its handler. An entry without a field is a separator.
struct MenuEntry
{
    // A pointer to a QAction* member of the desk. AddEntries writes through it with
    // window->*Field, so each table row fills mniUserMgr and the like.
    QAction *TfrmMain::*Field = nullptr;
    const char *Name = nullptr;
    // Empty rather than null, so fromUtf8 always gets a string.
    const char *Caption = ""; // UTF-8
    // An int converts to a valid QVariant. The default-constructed `none` is invalid and leaves
    // the property unset, and TagOf then yields 0, which no switch case handles.
    QVariant Tag;
    MenuClick Click;
};

// Adds the entries in table order. Each action is parented to menu, so the menu owns it. menu is a
// QWidget so both a QMenu and the QMenuBar (top-level entries) fit.
void AddEntries(TfrmMain *window, QWidget *menu, std::initializer_list<MenuEntry> entries)
{
    for (const MenuEntry &entry : entries) {
        auto *action = new QAction(QString::fromUtf8(entry.Caption), menu);
        action->setObjectName(QLatin1String(entry.Name));
        // A null Field marks a separator: it keeps its place in the order but gets no Tag, field
        // or handler.
        if (entry.Field == nullptr) {
            action->setSeparator(true);
            menu->addAction(action);
            continue;
        }
        if (entry.Tag.isValid())
            action->setProperty(TagProperty, entry.Tag);
        menu->addAction(action);
        // Stores the action in the desk's member, so code after the table can reach it, as
        // mniSqlServer->setVisible does.
        window->*entry.Field = action;
        // Copied into the lambda by value, because entries is a temporary list that ends with the
        // AddEntries call.
        const MenuClick click = entry.Click;
        // The desk is the context object, so the connection ends with the desk. Shared handlers
        // get the clicked action and read its Tag through TagOf.
        QObject::connect(action, &QAction::triggered, window, [window, action, click] {
            if (click.Shared != nullptr)
                (window->*click.Shared)(action);
            else
                (window->*click.Own)();
        });
    }
}

// A template because QMenuBar and QMenu each declare addMenu and share no base that has it.
template<typename Parent>
QMenu *NewSubmenu(Parent *parent, const char *name, const char *caption, const QVariant &tag = {})
{
    QMenu *menu = parent->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QLatin1String(name));
    // The submenu's own action is what appears in the parent, so it gets the same object name and
    // carries the Tag.
    menu->menuAction()->setObjectName(QLatin1String(name));
    if (tag.isValid())
        menu->menuAction()->setProperty(TagProperty, tag);
    return menu;
}

// A null item or one without a Tag gives 0, since an invalid QVariant converts to 0.
int TagOf(const QAction *item)
{
    return item != nullptr ? item->property(TagProperty).toInt() : 0;
}

} // namespace

// The order of the NewSubmenu and AddEntries calls is the order the operator sees. The language
// submenu is created between the two AddEntries calls on mniSystem, so it sits after the
// custom-text entry and before the skin entry.
void TfrmMain::CreateMenu()
{
    using Desk = TfrmMain;
    const QVariant none;
    mm1 = menuBar();
    mm1->setObjectName(QStringLiteral("mm1"));

    mniSystem = NewSubmenu(mm1, "mniSystem", "系统功能", 0);
    AddEntries(this, mniSystem,
               {{&Desk::mniUserMgr, "mniUserMgr", "用户管理", 1, &Desk::mniSystemClick},
                {&Desk::mniBackupDatabase, "mniBackupDatabase", "备份数据", 2, &Desk::mniSystemClick},
                {&Desk::mniRestoreDatabase, "mniRestoreDatabase", "还原数据", 3, &Desk::mniSystemClick},
                {&Desk::mniOpenBackupFolder, "mniOpenBackupFolder", "备份目录", 4, &Desk::mniSystemClick},
                {&Desk::mniSqlServer, "mniSqlServer", "远程连接", none, &Desk::mniSqlServerClick},
                {&Desk::mniTranslate, "mniTranslate", "自定义文字", 5, &Desk::mniSystemClick}});
    // Where the desk's database is, for the administrator who sets up the desks; the
    // others have no business changing it.
    mniSqlServer->setVisible(IsAdministrator());
    // Created with no entries here.
    mniLanguage = NewSubmenu(mniSystem, "mniLanguage", "切换语言");
    AddEntries(this, mniSystem,
               {{&Desk::mniSkin, "mniSkin", "启用美化功能", 99999, &Desk::mniSkinClick},
                {&Desk::mniN2, "mniN2", "创建桌面快捷方式", 6, &Desk::mniSystemClick}});
    // Checkable so the entry shows its on/off state. It has its own handler, so its Tag is never
    // seen by mniSystemClick's switch.
    mniSkin->setCheckable(true);

    mniBaseData = NewSubmenu(mm1, "mniBaseData", "基础资料", 0);
    AddEntries(this, mniBaseData,
               {{&Desk::mniReceiptNO, "mniReceiptNO", "收据编号", 1, &Desk::mniBaseDataClick},
                {&Desk::mniCashieer, "mniCashieer", "房间信息", 2, &Desk::mniBaseDataClick},
                {&Desk::mniRemark, "mniRemark", "备注", 3, &Desk::mniBaseDataClick}});

    // These entries go straight onto the menu bar as top-level actions. The two statistics entries
    // carry Tags 1 and 2, although their handlers ignore the action.
    AddEntries(this, mm1,
               {{&Desk::mniTemplate, "mniTemplate", "设计打印模板", none, &Desk::mniTemplateClick},
                {&Desk::mniPrintSetting, "mniPrintSetting", "打印设置", none, &Desk::mniPrintSettingClick},
                {&Desk::mniStatReceipt, "mniStatReceipt", "收据统计", 1, &Desk::mniStatReceiptClick},
                {&Desk::mniStatSale, "mniStatSale", "销量统计", 2, &Desk::mniStatSaleClick},
                {&Desk::mniShiftReport, "mniShiftReport", "交班报表", none, &Desk::mniShiftReportClick}});

    mniHelper = NewSubmenu(mm1, "mniHelper", "帮助");
    AddEntries(this, mniHelper,
               {{&Desk::mniHelp, "mniHelp", "使用说明", 1, &Desk::mniHelperClick},
                {nullptr, "mniN38", "", none, {}},
                {&Desk::mniHomePage, "mniHomePage", "竹砾软件官网", 2, &Desk::mniHelperClick},
                {&Desk::mniContactQQ, "mniContactQQ", "联系QQ客服", 3, &Desk::mniHelperClick},
                {&Desk::mniContactWangWang, "mniContactWangWang", "联系旺旺客服", 4, &Desk::mniHelperClick}});
}

// Dispatches by Tag: 1 users, 2 backup, 3 restore, 4 backup folder, 5 custom text, 6 desktop
// shortcut. Any other value, including 0 from an untagged action, does nothing. Clicking
// mniOpenBackupFolder, Tag 4, runs OpenBackupFolder.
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
    // Tag 1 is receipt numbering, 2 is the room window (reached through the entry named
    // mniCashieer), and 3 is remarks.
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
    // The lambda wires the window. Saved number settings make the editor show its next number, and
    // writes by other desks make the window follow the stored number.
    WindowRegistry<TfrmReceiptNO>::Show(this, [this](TfrmReceiptNO *window) {
        connect(window, &TfrmReceiptNO::NumberSettingsSaved, Editor, &ReceiptEditor::ShowNextReceiptNumber);
        connect(grpHistory, &ReceiptHistoryView::OtherDesksWrote, window, &TfrmReceiptNO::FollowStoredNumber);
    });
}

void TfrmMain::mniHelperClick(QAction *item)
{
    // Tag 1 opens the help window. Tags 2 to 4 open the addresses from DeploymentLinks with the
    // system's default handler through QDesktopServices.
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
    WindowRegistry<TfrmDatabaseBackup>::Show(this);
}

void TfrmMain::ShowDatabaseRestoreWindow()
{
    WindowRegistry<TfrmDatabaseRestore>::Show(this);
}

void TfrmMain::ShowTranslateWindow()
{
    WindowRegistry<TfrmTranslate>::Show(this);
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
    // A template chosen in that window comes back through TemplateOpenRequested and opens in the
    // designer with the desk as parent.
    WindowRegistry<TfrmTemplate>::Show(this, [this](TfrmTemplate *window) {
        connect(window, &TfrmTemplate::TemplateOpenRequested, this, &TfrmMain::OpenTemplate);
    });
}

void TfrmMain::OpenTemplate(const QString &templatePath)
{
    // The lambda is what the designer runs to preview; it shows the report under the parent the
    // designer passes.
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

void TfrmMain::mniShiftReportClick()
{
    WindowRegistry<TfrmShiftReport>::Show(this);
}

void TfrmMain::mniSqlServerClick()
{
    // The handler is public, so a call that does not come through the hidden entry is refused here
    // too.
    if (!IsAdministrator())
        return;
    WindowRegistry<TfrmSqlServer>::Show(this);
}
