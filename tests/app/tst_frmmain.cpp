/*
 * Checks the main desk window as DeskFixture builds and shows it for a logged-in ordinary user:
 * what it shows from the database and config, its menu entries with their tags and mnemonics, the
 * language, skin and window-state settings it writes back, its secondary windows, and what it
 * hands to the desktop to open. Each test makes its own DeskFixture and seeds data or config
 * through it before calling Show, then reads the results through the fixture's Find, Config and
 * recorded Messages. OpenedUrls intercepts the URLs given to the desktop so that no browser or
 * file manager is started. cleanup turns the skin off after each case.
 */
#include "DeskFixture.h"

#include "app/ui/DeploymentLinks.h"
#include "app/ui/Skin.h"
#include "app/ui/ufrmHelp.h"
#include "common/AppPaths.h"
#include "core/DesktopShortcut.h"
#include "core/ui/Mnemonics.h"
#include "localisation/LanguageHelper.h"
#include "maintenance/BackupFolder.h"
#include "receipts/ReceiptNumber.h"
#include "receipts/ui/ufrmReceiptNO.h"
#include "support/FileModes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

// Catches what the desk hands to the desktop to open, instead of starting a browser.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    // Registers this object for the file and web schemes, so QDesktopServices::openUrl calls Open
    // instead of starting a program.
    OpenedUrls()
    {
        for (const char *scheme : {"file", "https", "http"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "Open");
    }
    // The handlers stay registered on the application until they are removed, so the destructor
    // removes them before this object goes away.
    ~OpenedUrls() override
    {
        for (const char *scheme : {"file", "https", "http"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
    // Every URL received, in the order it arrived.
    QList<QUrl> Urls;

public Q_SLOTS:
    // setUrlHandler names this slot by string, so it must stay a slot with this exact name and a
    // single QUrl argument.
    void Open(const QUrl &url) { Urls.append(url); }
};

namespace {
// Writes a file holding only a section header; that is enough for both template and language files
// to be listed by name.
void WriteFile(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Translations]\n");
}

// Captions without their mnemonic marker, so comparisons do not depend on which letter is marked.
QStringList Texts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions)
        texts.append(WithoutMnemonic(action->text()));
    return texts;
}

QStringList Items(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// Receipt-number windows that are children of the form, used to count how many were created.
QList<TfrmReceiptNO *> NumberWindows(const QWidget &form)
{
    return form.findChildren<TfrmReceiptNO *>();
}
} // namespace

class TestFrmMain : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ApplySkin(false) clears the application-wide style sheet, which the default-skin case leaves
    // on and would otherwise carry into the next case.
    void cleanup() { ApplySkin(false); }

    void showsTheDeskOfTheLoggedInOperator()
    {
        DeskFixture desk;
        // Thirty-five remarks, more than the thirty the box holds, to show which ones it keeps.
        for (int i = 1; i <= 35; ++i)
            QVERIFY(ExecInsert(QStringLiteral("insert into tb_Remark(Name) values('备注%1')").arg(i)));
        // Prefix K and start 0042 give the receipt number K0042, leading zeros kept.
        desk.SetConfig("ReceiptNOPreCustom", "K");
        desk.SetConfig("ReceiptNOBeginNum", "0042");
        // These are indexes: 2 picks the third filter entry and 1 the second template in sorted
        // order.
        desk.SetConfig("ReceiptListFilter", "2");
        desk.SetConfig("ReceiptTemplateIndex", "1");
        desk.SetConfig("DatabaseBackupPath", "/srv/backup/piaofang");
        // notes.txt is left out of the template list, and the .tpl files are listed without their
        // extension.
        for (const char *name : {"二联.tpl", "A4.tpl", "notes.txt"})
            WriteFile(desk.App.FilePath(QStringLiteral("Data/Template/") + QString::fromUtf8(name)));
        TfrmMain &form = desk.Show();

        QCOMPARE(form.windowTitle(), QString("竹砾票坊"));
        QCOMPARE(form.stat1Panel0->text(), QString("当前用户: 王小明 [ 普通用户 ]"));
        QCOMPARE(form.stat1Panel1->text(), "程序目录: " + desk.App.Path());
        QCOMPARE(desk.Find<QLineEdit>("edtPayee")->text(), QString("王小明"));
        QCOMPARE(desk.Find<QLineEdit>("edtReceiptNO")->text(), QString("K0042"));

        // The rooms come from the fixture's database; the first room's price 168 plus its deposit
        // 200 gives the 368.00 total.
        const auto *rooms = desk.Find<QComboBox>("cbbRoomNo");
        QCOMPARE(Items(rooms), QStringList({"101", "205", "A808"}));
        QCOMPARE(rooms->currentText(), QString("101"));
        QCOMPARE(desk.Find<QLineEdit>("edtPrice")->text(), QString("168"));
        QCOMPARE(desk.Find<QLineEdit>("edtDeposit")->text(), QString("200"));
        // The deposit is added by default.
        QVERIFY(desk.Find<QCheckBox>("chkAddDeposit")->isChecked());
        QCOMPARE(desk.Find<QLineEdit>("edtTotal")->text(), QString("368.00"));

        const auto *remarks = desk.Find<QComboBox>("cbbRemarkMain");
        // Newest first: the items run from the thirty-fifth remark down to the sixth, so the five
        // oldest are dropped.
        QCOMPARE(remarks->count(), 30);
        QCOMPARE(remarks->itemText(0), QString("备注35"));
        QCOMPARE(remarks->itemText(29), QString("备注6"));
        QCOMPARE(remarks->currentText(), QString("备注35"));

        // Templates are sorted, so A4 comes before the other name.
        QCOMPARE(Items(form.cbbTemplate), QStringList({"A4", "二联"}));
        QCOMPARE(form.cbbTemplate->currentIndex(), 1);
        QCOMPARE(Items(form.cbbListFilter), QStringList({"全部单据", "当天单据", "当月单据"}));
        QVERIFY(!form.cbbListFilter->isEditable());
        QCOMPARE(form.cbbListFilter->currentIndex(), 2);
        // The configured backup path is what BackupFolder reports, even though the folder need not
        // exist.
        QCOMPARE(BackupFolder(), QString("/srv/backup/piaofang"));

        // An empty history still shows all four sums with two decimals.
        QCOMPARE(form.grpHistory->title(),
                 QString("【收据记录:0  总额汇总:0.00  押金汇总:0.00  房费汇总:0.00  天数汇总:0.00】"));
        // Thirteen columns, with the receipt remark in the last one, index 12.
        QCOMPARE(form.sgHistory->model()->columnCount(), 13);
        QCOMPARE(form.sgHistory->model()->headerData(12, Qt::Horizontal).toString(), QString("收据备注"));
        QVERIFY(desk.Messages->Messages.isEmpty());
    }

    void menuEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QVariant>("tag");
        const QVariant none;
        // Tags are compared as QVariants, so an entry without a Tag property matches only the
        // empty QVariant none, and the skin entry is tagged 99999.
        QTest::newRow("系统功能") << "mniSystem"
                                  << "系统功能" << QVariant(0);
        QTest::newRow("用户管理") << "mniUserMgr"
                                  << "用户管理" << QVariant(1);
        QTest::newRow("备份数据") << "mniBackupDatabase"
                                  << "备份数据" << QVariant(2);
        QTest::newRow("还原数据") << "mniRestoreDatabase"
                                  << "还原数据" << QVariant(3);
        QTest::newRow("备份目录") << "mniOpenBackupFolder"
                                  << "备份目录" << QVariant(4);
        QTest::newRow("自定义文字") << "mniTranslate"
                                    << "自定义文字" << QVariant(5);
        QTest::newRow("切换语言") << "mniLanguage"
                                  << "切换语言" << none;
        QTest::newRow("启用美化功能") << "mniSkin"
                                      << "启用美化功能" << QVariant(99999);
        QTest::newRow("创建桌面快捷方式") << "mniN2"
                                          << "创建桌面快捷方式" << QVariant(6);
        QTest::newRow("远程连接") << "mniSqlServer"
                                  << "远程连接" << none;
        QTest::newRow("基础资料") << "mniBaseData"
                                  << "基础资料" << QVariant(0);
        QTest::newRow("收据编号") << "mniReceiptNO"
                                  << "收据编号" << QVariant(1);
        QTest::newRow("房间信息") << "mniCashieer"
                                  << "房间信息" << QVariant(2);
        QTest::newRow("备注") << "mniRemark"
                              << "备注" << QVariant(3);
        QTest::newRow("设计打印模板") << "mniTemplate"
                                      << "设计打印模板" << none;
        QTest::newRow("打印设置") << "mniPrintSetting"
                                  << "打印设置" << none;
        QTest::newRow("收据统计") << "mniStatReceipt"
                                  << "收据统计" << QVariant(1);
        QTest::newRow("销量统计") << "mniStatSale"
                                  << "销量统计" << QVariant(2);
        QTest::newRow("交班报表") << "mniShiftReport"
                                  << "交班报表" << none;
        QTest::newRow("帮助") << "mniHelper"
                              << "帮助" << none;
        QTest::newRow("使用说明") << "mniHelp"
                                  << "使用说明" << QVariant(1);
        QTest::newRow("竹砾软件官网") << "mniHomePage"
                                      << "竹砾软件官网" << QVariant(2);
        QTest::newRow("联系QQ客服") << "mniContactQQ"
                                    << "联系QQ客服" << QVariant(3);
        QTest::newRow("联系旺旺客服") << "mniContactWangWang"
                                      << "联系旺旺客服" << QVariant(4);
    }

    void menuEntries()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QVariant, tag);
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        const auto *entry = desk.Find<QAction>(qPrintable(name));
        QCOMPARE(WithoutMnemonic(entry->text()), caption);
        // Every entry must carry a mnemonic, not just a caption.
        QVERIFY(!MnemonicOf(entry->text()).isNull());
        QCOMPARE(entry->property("Tag"), tag);
        // The remote connection is the administrator's; the clerk of the fixture has none.
        QCOMPARE(entry->isVisible(), name != "mniSqlServer");
        // The menu bar keeps its object name.
        QCOMPARE(form.mm1->objectName(), QString("mm1"));
    }

    void remoteConnectionIsTheAdministratorsSystemFunction_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("opens");
        QTest::newRow("administrator") << "管理员" << true;
        QTest::newRow("ordinary user") << "普通用户" << false;
    }

    void remoteConnectionIsTheAdministratorsSystemFunction()
    {
        QFETCH(QString, role);
        QFETCH(bool, opens);
        DeskFixture desk;
        // Set after the fixture is built and before Show, so the desk is built for this role.
        SetCurrentUser({"someone", "某人", role});
        TfrmMain &form = desk.Show();
        // The entry stays in the system menu for every role; only its visibility changes.
        QVERIFY(form.mniSystem->actions().contains(form.mniSqlServer));
        QCOMPARE(form.mniSqlServer->isVisible(), opens);

        if (!opens) {
            // Not even a stray trigger opens it for someone else.
            form.mniSqlServer->trigger();
            // The remote window is looked up by object name among the form's children, and none
            // may exist.
            QVERIFY(form.findChild<QWidget *>("frmSqlServer") == nullptr);
            return;
        }
        // Chosen from the menu by its keys, as an operator without a mouse does.
        form.activateWindow();
        // The menu pops up at the form's top-left corner, mapped to global coordinates.
        form.mniSystem->popup(form.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(form.mniSystem));
        // Presses Down once per action up to and including the remote entry, then checks that this
        // entry really is the active one before Return.
        for (QAction *action : form.mniSystem->actions()) {
            QTest::keyClick(form.mniSystem, Qt::Key_Down);
            if (action == form.mniSqlServer)
                break;
        }
        QCOMPARE(form.mniSystem->activeAction(), form.mniSqlServer);
        QTest::keyClick(form.mniSystem, Qt::Key_Return);
        const auto *remote = form.findChild<QWidget *>("frmSqlServer");
        QVERIFY(remote != nullptr);
        QVERIFY(remote->isVisible());
    }

    void languageMenuListsTheFilesAndSwitches()
    {
        DeskFixture desk;
        // Three language files exist, and the config names English.
        for (const char *name : {"简体中文", "English", "Deutsch"})
            WriteFile(LanguageFilePath(QString::fromUtf8(name)));
        desk.SetConfig("CurrentLanguage", "English");
        TfrmMain &form = desk.Show();

        const QList<QAction *> items = form.mniLanguage->actions();
        // Listed in sorted order, with Deutsch first and the Chinese name last.
        QCOMPARE(Texts(items), QStringList({"Deutsch", "English", "简体中文"}));
        // Only the entry whose data equals the configured name is checked.
        for (const QAction *item : items)
            QCOMPARE(item->isChecked(), item->data().toString() == "English");

        // Choosing the third entry saves it at once, updates the checks and reports that it takes
        // effect after a restart.
        items[2]->trigger();
        QCOMPARE(CurrentLanguageName(), QString("简体中文"));
        QCOMPARE(desk.Config("CurrentLanguage"), QString("简体中文"));
        for (const QAction *item : items)
            QCOMPARE(item->isChecked(), item == items[2]);
        QCOMPARE(desk.Messages->Messages.size(), 1);
        QCOMPARE(desk.Messages->Messages[0].Kind, MessageKind::Report);
        QCOMPARE(desk.Messages->Messages[0].Caption, ProgramTitle);
        QCOMPARE(desk.Messages->Messages[0].Text, QString("设置成功，重启软件后生效！"));

        // Choosing it again writes and says the same.
        items[2]->trigger();
        QVERIFY(items[2]->isChecked());
        QCOMPARE(desk.Messages->Messages.size(), 2);
    }

    void unknownLanguageChecksNothing()
    {
        DeskFixture desk;
        WriteFile(LanguageFilePath("English"));
        // Lower-case english does not match English, so no entry is checked; the name is compared
        // with case.
        desk.SetConfig("CurrentLanguage", "english");
        TfrmMain &form = desk.Show();
        QCOMPARE(form.mniLanguage->actions().size(), 1);
        QVERIFY(!form.mniLanguage->actions().first()->isChecked());
    }

    void skinSwitchesAtOnceAndIsRemembered()
    {
        DeskFixture desk;
        // 0 in the config starts the desk without the skin.
        desk.SetConfig("ActiveSkin", "0");
        TfrmMain &form = desk.Show();
        QVERIFY(!form.mniSkin->isChecked());
        QVERIFY(qApp->styleSheet().isEmpty());

        form.mniSkin->trigger();
        QVERIFY(form.mniSkin->isChecked());
        // Turning it on sets the application style sheet at once and writes 1; turning it off
        // clears the sheet and writes 0.
        QCOMPARE(qApp->styleSheet(), SkinStyleSheet());
        QCOMPARE(desk.Config("ActiveSkin"), QString("1"));

        form.mniSkin->trigger();
        QVERIFY(!form.mniSkin->isChecked());
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(desk.Config("ActiveSkin"), QString("0"));
    }

    void skinIsOnByDefault()
    {
        // With no ActiveSkin in the config the skin is on.
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        QVERIFY(form.mniSkin->isChecked());
        QVERIFY(IsSkinActive());
    }

    void eachSecondaryWindowExistsOnce()
    {
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        QVERIFY(NumberWindows(form).isEmpty());

        // Triggered twice, yet only one window exists; it is a top-level window whose parent is
        // the form.
        form.mniReceiptNO->trigger();
        form.mniReceiptNO->trigger();
        QCOMPARE(NumberWindows(form).size(), 1);
        TfrmReceiptNO *numbering = NumberWindows(form).first();
        QVERIFY(numbering->isWindow());
        QVERIFY(numbering->isVisible());
        QCOMPARE(numbering->parentWidget(), &form);

        // Closing hides it; the receipt number field opens the same one again.
        numbering->close();
        QVERIFY(!numbering->isVisible());
        QTest::mouseDClick(desk.Find<QLineEdit>("edtReceiptNO"), Qt::LeftButton);
        QCOMPARE(NumberWindows(form), QList<TfrmReceiptNO *>({numbering}));
        QVERIFY(numbering->isVisible());

        // Saved settings show at once in the editor.
        numbering->edtBeginNum->setText("0777");
        QTest::mouseClick(numbering->btnSave, Qt::LeftButton);
        QCOMPARE(desk.Find<QLineEdit>("edtReceiptNO")->text(), BuildReceiptNumber());
        QVERIFY(BuildReceiptNumber().endsWith("0777"));

        // The help window follows the same one-instance rule.
        form.mniHelp->trigger();
        form.mniHelp->trigger();
        QCOMPARE(form.findChildren<TfrmHelp *>().size(), 1);
    }

    void windowStateIsKept()
    {
        DeskFixture desk;
        // 1 means maximised and 0 normal.
        desk.SetConfig("WindowState", "1");
        TfrmMain &form = desk.Show();
        QVERIFY(form.isMaximized());

        // Each change of state is written to the config at once.
        form.showNormal();
        QCOMPARE(desk.Config("WindowState"), QString("0"));
        form.showMaximized();
        QCOMPARE(desk.Config("WindowState"), QString("1"));
        // Minimised is never kept: the last normal or maximised state stays.
        form.showMinimized();
        QCOMPARE(desk.Config("WindowState"), QString("1"));
    }

    void normalWindowAtDesignSize()
    {
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        QVERIFY(!form.isMaximized());
        // A normal window keeps the design size: 982 wide and 641 high below the menu bar.
        QCOMPARE(form.width(), 982);
        QCOMPARE(form.height() - form.menuBar()->height(), 641);
    }

    void helpWindowTellsTheRolesAndGoesAway()
    {
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        form.mniHelp->trigger();
        auto *help = form.findChild<TfrmHelp *>();
        QVERIFY(help != nullptr);
        QCOMPARE(help->windowTitle(), QString("使用说明"));
        QCOMPARE(help->lblMsg->text(), QString("1、普通用户\n"
                                               "     只能添加收据，不能修改和删除\n"
                                               "\n"
                                               "2、管理员用户\n"
                                               "   （1）拥有管理用户帐号的权限\n"
                                               "   （2）可以进行还原数据库操作  \n"
                                               "   （3）可以添加、修改、删除收据 "));
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // Escape hides the help window, and so does a click on its text; triggering the entry
        // shows the same window again.
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());

        form.mniHelp->trigger();
        QVERIFY(help->isVisible());
        QTest::mouseClick(help->lblMsg, Qt::LeftButton);
        QVERIFY(!help->isVisible());
    }

    void foldersAndAddressesOpenOnTheDesktop()
    {
        DeskFixture desk;
        OpenedUrls opened;
        QTemporaryDir backup;
        // Points at a folder that does not exist.
        desk.SetConfig("DatabaseBackupPath", backup.path() + "/没有这个目录");
        TfrmMain &form = desk.Show();

        form.mniOpenBackupFolder->trigger();
        // For a missing folder the operator gets an information message and nothing is opened.
        QCOMPARE(desk.Messages->Texts(), QStringList({"尚未备份，目录不存在！"}));
        QCOMPARE(desk.Messages->Messages[0].Kind, MessageKind::Info);
        QVERIFY(opened.Urls.isEmpty());

        // Once the config names an existing folder, it is opened as a local file URL.
        SetBackupFolder(backup.path());
        form.mniOpenBackupFolder->trigger();
        QCOMPARE(opened.Urls, QList<QUrl>({QUrl::fromLocalFile(backup.path())}));

        opened.Urls.clear();
        // A double-click on the program-folder panel opens the program folder; the three help
        // entries then open their web addresses, in this order.
        QTest::mouseDClick(form.stat1Panel1, Qt::LeftButton);
        form.mniHomePage->trigger();
        form.mniContactQQ->trigger();
        form.mniContactWangWang->trigger();
        QCOMPARE(opened.Urls, QList<QUrl>({QUrl::fromLocalFile(AppDir()), QUrl(HomePageAddress),
                                           QUrl(QQServiceAddress), QUrl(WangWangServiceAddress)}));
        QCOMPARE(form.stat1->toolTip(), QString("双击打开程序目录"));
    }

    // Into the applications folder, which menus and docks show (Debian's desktop shows no
    // files on the desktop itself).
    void desktopShortcutStartsTheProgramFromItsFolder()
    {
        DeskFixture desk;
        QTemporaryDir home;
        const QString desktop = home.filePath("applications");
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        // XDG_DATA_HOME points at the temporary home so the launcher goes to its applications
        // folder; the old value is put back right after the triggers.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        TfrmMain &form = desk.Show();

        {
            // The mask is fixed while the launcher is written, so the modes checked below do not
            // depend on the mask the tests run with.
            ScopedUmask mask(022);
            form.mniN2->trigger();
            form.mniN2->trigger(); // the second replaces the first
        }
        qputenv("XDG_DATA_HOME", oldDataHome);

        // Two triggers leave exactly one file.
        QCOMPARE(QDir(desktop).entryList(QDir::Files), QStringList({"竹砾票坊 V2017.desktop"}));
        QFile shortcut(desktop + "/竹砾票坊 V2017.desktop");
        QVERIFY(shortcut.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(shortcut.readAll()).split('\n');
        QVERIFY(lines.contains("Name=竹砾票坊"));
        // Exec quotes the program path, so a path with spaces still starts, and Path makes the
        // program start in its own folder.
        QVERIFY(lines.contains("Exec=\"" + QCoreApplication::applicationFilePath() + "\""));
        QVERIFY(lines.contains("Path=" + QCoreApplication::applicationDirPath()));
        // The icon is written into the program's Data folder and given 0644.
        const QString icon = desk.App.FilePath("Data/piaofang.svg");
        QVERIFY(lines.contains("Icon=" + icon));
        QVERIFY(QFile(icon).size() > 0);
        QCOMPARE(FileBits(icon), 0644);
        // Executable from the moment it has its name, so the desktop starts it without asking.
        QCOMPARE(FileBits(shortcut.fileName()), 0755);
        QVERIFY(desk.Messages->Messages.isEmpty());
    }

    // An installed program's launcher takes the place of its menu entry instead of adding a
    // second one; a build's keeps its own name and icon file.
    void desktopShortcutOfAnInstalledProgram()
    {
        QTemporaryDir prefix;
        QDir().mkpath(prefix.filePath("bin"));
        const QString executable = prefix.filePath("bin/piaofang");
        // With no menu entry installed under the prefix's share/applications, a build keeps its
        // own launcher name and icon file.
        const DesktopShortcutPlace build = ChooseDesktopShortcut(executable, "/icon.svg");
        QCOMPARE(build.FileName, QString("竹砾票坊 V2017.desktop"));
        QCOMPARE(build.Icon, QString("/icon.svg"));
        QDir().mkpath(prefix.filePath("share/applications"));
        // An empty file named after ApplicationId is enough to count as the installed menu entry.
        QFile entry(prefix.filePath("share/applications/" + ApplicationId + ".desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        const DesktopShortcutPlace installed = ChooseDesktopShortcut(executable, "/icon.svg");
        // The launcher then takes the application id as its file name and as its icon name.
        QCOMPARE(installed.FileName, ApplicationId + ".desktop");
        QCOMPARE(installed.Icon, ApplicationId);
    }
};

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
