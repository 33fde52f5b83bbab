// Shows the desk, the login and the save dialog of the export in the built-in language
// and in English and saves a picture of each: desk_screenshots <folder>. Run it under a
// real display (xvfb-run) to look at the layout; it is not a test.
#include "app/login/ufrmLogin.h"
#include "app/ui/ufrmMain.h"
#include "common/MessageText.h"
#include "core/IniHelper.h"
#include "core/StringGridModel.h"
#include "core/ui/Mnemonics.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/QtTranslations.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ui/ReceiptEditor.h"
#include "receipts/ui/ReceiptHistoryView.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QPixmap>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

namespace {

// Shows the window, waits until it is exposed and 300 ms more for layout and late painting, then
// renders only this widget into the file; returns false if it never shows or the file cannot be
// written.
bool Save(QWidget &window, const QString &file)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(300);
    return window.grab().save(file);
}

bool ScreenSaved(const QString &file)
{
    // Grabs the whole primary screen (window id 0), so popups and separate dialogs that a widget's
    // own grab would leave out are in the picture.
    return QGuiApplication::primaryScreen()->grabWindow(0).save(file);
}

void AddReceipt(TfrmMain &form, const QString &room, const QString &price, const QString &guest)
{
    ReceiptEditor *editor = form.Editor;
    editor->cbbRoomNo->setEditText(room);
    editor->edtPrice->setText(price);
    editor->edtDeposit->setText("200");
    editor->cbbDays->setEditText("2");
    // Columns 1 and 2 of the first guest row are filled, and the add handler is called directly,
    // with no key or click.
    editor->GuestModel()->SetCell(0, 1, guest);
    editor->GuestModel()->SetCell(0, 2, "13800000000");
    form.btnOnlyAddClick();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        qWarning("usage: desk_screenshots <folder>");
        // Exit code 2 is for a missing folder argument, 1 for a failed setup or any picture not
        // saved, and 0 when every picture was written.
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
    if (!app.IsValid())
        return 1;
    for (const QStringList &room : QList<QStringList>{{"101", "128", "100"}, {"201", "168.5", "200"}})
        ExecInsert(QStringLiteral("insert into tb_Room(RoomNo, Price, Deposit) values(%1, %2, %3)")
                       .arg(QuotedStr(room[0]), room[1], room[2]));
    // The receipt templates are copied from the source tree into the temporary program folder.
    for (const QString &name : QDir(SourcePath("Data/Template")).entryList({"*.tpl"}, QDir::Files))
        QFile::copy(SourcePath("Data/Template/" + name), app.FilePath("Data/Template/" + name));
    SetMessageTranslator(TranslateText);
    SetCurrentUser({QStringLiteral("admin"), QStringLiteral("管理员"), QStringLiteral("管理员")});

    bool saved = true;
    for (const QString &language : {QStringLiteral("简体中文"), QStringLiteral("English")}) {
        const QString suffix = language == QLatin1String("English") ? QStringLiteral("-english") : QString();
        IniWriteString(QStringLiteral("Main"), QStringLiteral("CurrentLanguage"), language, ConfigFile);
        SetCurrentLanguageName(language);
        InstallQtTranslations(language);

        {
            TfrmLogin login;
            login.resize(900, 560);
            // Save is called before "&& saved", so every picture is still taken after an earlier
            // one fails, while one failure keeps the whole run failed.
            saved = Save(login, folder + "login" + suffix + ".png") && saved;
        }
        {
            // The whole screen: the remote settings over the full-screen login, as after a
            // login that could not connect.
            TfrmLogin login;
            login.show();
            QTest::qWaitForWindowExposed(&login);
            login.lblSqlServerClick();
            QTest::qWait(500);
            saved = ScreenSaved(folder + "login-remote" + suffix + ".png") && saved;
        }
        TfrmMain desk;
        desk.resize(1280, 760);
        desk.show();
        QTest::qWaitForWindowExposed(&desk);
        // Receipts are added only in the first pass; the English pass uses the same database and
        // so shows those receipts.
        if (language != QLatin1String("English")) {
            AddReceipt(desk, "101", "128", "张三");
            AddReceipt(desk, "201", "99999999999.99", "李四");
        }
        desk.LoadReceiptList();
        // The largest prices are shown whole.
        desk.Editor->edtPrice->setText("99999999999.99");
        saved = Save(desk, folder + "main-window" + suffix + ".png") && saved;
        // The administrator's 系统功能, with 远程连接 among the maintenance entries.
        desk.mniSystem->popup(desk.mm1->mapToGlobal(desk.mm1->actionGeometry(desk.mniSystem->menuAction()).bottomLeft()));
        QTest::qWaitForWindowExposed(desk.mniSystem);
        desk.mniSystem->setActiveAction(desk.mniSqlServer);
        QTest::qWait(300);
        saved = ScreenSaved(folder + "system-menu" + suffix + ".png") && saved;
        desk.mniSystem->hide();
        // What a search found, with the period box saying so.
        desk.grpHistory->edtSearch->setText(QStringLiteral("张"));
        desk.grpHistory->edtSearchReturn();
        saved = Save(desk, folder + "main-window-search" + suffix + ".png") && saved;
        desk.grpHistory->LeaveSearch();

        // The desk while an add waits for the database: another connection holds the file.
        {
            // A second connection holds an exclusive transaction, and it is released only after
            // AddReceipt returns, so the add meets a locked file; the timer can take its picture
            // 1500 ms in only if events are processed while the add waits.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            other.setDatabaseName(app.DatabasePath());
            QSqlQuery holding(other);
            // A connection or lock that fails marks the run as failed, but the remaining pictures
            // are still taken.
            if (!other.open() || !holding.exec(QStringLiteral("BEGIN EXCLUSIVE")))
                saved = false;
            QTimer::singleShot(1500, &desk, [&] {
                saved = desk.grab().save(folder + "main-window-waiting" + suffix + ".png") && saved;
            });
            AddReceipt(desk, "101", "128", "王五");
            holding.exec(QStringLiteral("ROLLBACK"));
            // The query and the database handle are cleared before removeDatabase, since Qt warns
            // about removing a connection that is still in use.
            holding = QSqlQuery();
            other = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        }

                // The title is the export button's text with its access-key marker taken out.
                QFileDialog dialog(&desk, WithoutMnemonic(desk.grpHistory->btnExportExcel->text()), app.FilePath("Data"),
                           QStringLiteral("Excel (*.xlsx)"));
        // Qt's own dialog is drawn inside the program, so grab() captures it and it looks the same
        // on every platform.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(QStringLiteral("receipts.xlsx"));
        dialog.resize(760, 460);
        saved = Save(dialog, folder + "save-dialog" + suffix + ".png") && saved;
    }
    return saved ? 0 : 1;
}
