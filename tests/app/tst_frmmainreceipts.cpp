// Adding, changing, deleting, listing and exporting stored receipts through the desk.
#include "DeskFixture.h"

#include "core/StringGridModel.h"
#include "core/ui/FileDialogs.h"
#include "dataaccess/ADOHelper.h"
#include "printing/ui/ReceiptPrinting.h"
#include "receipts/ReceiptHistory.h"
#include "receipts/ReceiptStore.h"
#include "receipts/ui/ReceiptEditor.h"
#include "report/PreparedReport.h"
#include "support/FileModes.h"
#include "support/SheetReader.h"
#include "support/TestBackend.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>

namespace {
// Administrator account for tests that change or delete receipts; each such test passes it to
// SetCurrentUser before it shows the desk.
const TCurrentUser Administrator{"admin", "管理员", "管理员"};

// selectAll first, so the typed text replaces the field instead of being appended; keyClicks sends
// real key events, so the field's key filter sees every character, unlike setText.
void Retype(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Fills every editor field a receipt needs. With price 120, days 2 and deposit 100, the list shows
// a charge of 240.00 and a total of 340.00. Each guest is given as a one-based row and a name.
void FillReceipt(TfrmMain &form, const QString &number, const QList<QPair<int, QString>> &guests)
{
    ReceiptEditor *editor = form.Editor;
    editor->cbbRoomNo->setEditText("101");
    editor->edtReceiptNO->setText(number);
    Retype(editor->edtPrice, "120");
    Retype(editor->edtDeposit, "100");
    editor->cbbDays->setEditText("2");
    editor->cbbRemarkMain->setEditText("含早餐");
    StringGridModel *grid = editor->GuestModel();
    // Rows are one-based here and zero-based in the grid, so {3, name} lands in grid row 2. Column
    // 1 holds the name and column 2 the phone number. Every guest gets the same phone number,
    // which the search test relies on.
    for (const auto &[row, name] : guests) {
        grid->SetCell(row - 1, 1, name);
        grid->SetCell(row - 1, 2, "13800000000");
    }
}

// Reads column 1 of every row in the history list, in the order shown, so callers can compare
// against the expected ordering.
QStringList ListedNumbers(TfrmMain &form)
{
    QStringList numbers;
    for (int row = 0; row < form.sgHistory->model()->rowCount(); ++row)
        numbers.append(form.sgHistory->model()->index(row, 1).data().toString());
    return numbers;
}

// Makes the row current and then calls the double-click slot directly. The slot therefore sees the
// same selection a real double click would leave.
void DoubleClickRow(TfrmMain &form, int row)
{
    const QModelIndex index = form.sgHistory->model()->index(row, 1);
    form.sgHistory->setCurrentIndex(index);
    form.sgHistoryDblClick(index);
}
// Another desk in the middle of an add: it holds the server's counter row until Release().
class CounterHeldByAnotherDesk
{
public:
    // Opens a second named connection to the server and tries to lock the counter row at once.
    // Held tells the test whether the lock was taken.
    explicit CounterHeldByAnotherDesk(const ServerSettings &server)
        : FOther(OpenServerConnection(server, FName))
        , FHolding(FOther)
    {
        // Held is true only if both statements succeed. SELECT ... FOR UPDATE keeps the row locked
        // until this transaction ends, so the desk's own add has to wait on it.
        Held = FHolding.exec("begin") && FHolding.exec("select Value from tb_Counter for update");
    }
    // The query and the database handle are reset before removeDatabase. Qt warns that a
    // connection is still in use if any QSqlDatabase or QSqlQuery still refers to it when it is
    // removed.
    ~CounterHeldByAnotherDesk()
    {
        FHolding = QSqlQuery();
        FOther = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
    }
    // Rolling back ends the transaction and frees the row lock; the result of exec is returned so
    // the test can check it.
    bool Release() { return FHolding.exec("rollback"); }

    bool Held = false;

private:
    // Connection name for the second desk; it must differ from the desk's own connection so both
    // can be open at once.
    const QString FName = "other desk";
    QSqlDatabase FOther;
    QSqlQuery FHolding;
};

// Stands in for the preview and the printer: remembers what would have been shown.
class RecordedPrints : public ReceiptPrintDialogs
{
public:
    explicit RecordedPrints(QStringList *log)
        : FLog(log)
    {}
    // Logs the page count and collects the text of every item on every page, so tests can see what
    // would have been shown without any dialog.
    QString Preview(const PreparedReport &report, QWidget *) override
    {
        // A report with no pages logs "preview 0"; the template-less case at the end of the print
        // test checks exactly this.
        FLog->append(QStringLiteral("preview %1").arg(report.Pages().size()));
        // Shown is static and cleared on each preview, so it holds only the last receipt
        // previewed. The check that the second preview no longer contains the first number depends
        // on this.
        Shown.clear();
        for (const PreparedPage &page : report.Pages()) {
            for (const PreparedItem &item : page.Items)
                Shown += item.Item.Text + '\n';
        }
        return QString();
    }
    // Records only the page count; nothing is sent to a printer.
    QString Print(const PreparedReport &report, QWidget *) override
    {
        FLog->append(QStringLiteral("print %1").arg(report.Pages().size()));
        return QString();
    }

    // The texts of the pages last previewed, one a line.
    inline static QString Shown;

private:
    // Not owned: the list belongs to the test and must outlive this object, which the test hands
    // to SetReceiptPrintDialogs.
    QStringList *FLog;
};
} // namespace

class TestFrmMainReceipts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One add stores the receipt and lists it. It totals the list in the group title, advances the
    // receipt number and empties the editor.
    void addListsTheReceiptAndClearsTheEditor()
    {
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        FillReceipt(form, "0000001", {{1, "张三"}, {3, "李四"}});
        QTest::mouseClick(form.Editor->btnOnlyAdd, Qt::LeftButton);
        QCOMPARE(desk.Messages->Texts(), QStringList());
        QCOMPARE(ListedNumbers(form), QStringList{"0000001"});
        // With one receipt the sums come straight from FillReceipt: charge 120 × 2 = 240.00,
        // deposit 100.00, total 240 + 100 = 340.00, days 2.00.
        QCOMPARE(form.grpHistory->title(),
                 QString("【收据记录:1  总额汇总:340.00  押金汇总:100.00  房费汇总:240.00  天数汇总:2.00】"));
        // The next number follows the stored one: 0000001 becomes 0000002.
        QCOMPARE(form.Editor->edtReceiptNO->text(), QString("0000002"));
        QCOMPARE(form.Editor->edtTotal->text(), QString("0.00"));
        QVERIFY(form.Editor->GuestModel()->Cell(0, 1).isEmpty());
        // Nothing is loaded from the list after an add, so changing a receipt stays off.
        QVERIFY(!form.Editor->btnEdit->isEnabled());
    }

    // The server ends the desk's sessions (a restart, an idle cut): the next add is stored on
    // a connection of its own and the list, whose connection went too, reads it on a new one.
    void aLostServerConnectionDoesNotStopTheNextAdd()
    {
        // Runs only where a test server is configured, because killing sessions needs a real
        // server.
        QSKIP_WITHOUT_TEST_SERVER();
        TestBackend server(true);
        QVERIFY2(server.IsValid(), qPrintable(server.Error()));
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        FillReceipt(form, "0000001", {{1, "张三"}});
        QTest::mouseClick(form.Editor->btnOnlyAdd, Qt::LeftButton);
        QCOMPARE(ListedNumbers(form), QStringList{"0000001"});

        {
            // The scope makes sure this handle and its query are gone before removeDatabase below.
            QSqlDatabase other = OpenServerConnection(server.Settings(), "other desk");
            QSqlQuery query(other);
            // Ends every other session on this database, the desk's included, and spares only this
            // query's own session.
            QVERIFY(query.exec("select pg_terminate_backend(pid) from pg_stat_activity "
                               "where datname = current_database() and pid <> pg_backend_pid()"));
        }
        QSqlDatabase::removeDatabase("other desk");
        FillReceipt(form, "0000002", {{2, "李四"}});
        desk.Messages->Clear();
        QTest::mouseClick(form.Editor->btnOnlyAdd, Qt::LeftButton);
        QCOMPARE(desk.Messages->Texts(), QStringList());
        // The list shows the newest receipt first. Its presence proves the list reconnected to
        // read after its old session was killed.
        QCOMPARE(ListedNumbers(form), (QStringList{"0000002", "0000001"}));
        QCOMPARE(form.Editor->edtReceiptNO->text(), QString("0000003"));

        // The add's own connection went with its thread: only the window's stays, so a
        // restore, which waits until no desk is connected, is not held up by an idle one.
        {
            QSqlDatabase counting = OpenServerConnection(server.Settings(), "counting");
            // Returns -1 when the query fails, so a failed count can never pass as a session
            // count.
            const auto otherSessions = [&counting] {
                QSqlQuery sessions(counting);
                return sessions.exec("select count(*) from pg_stat_activity "
                                     "where datname = current_database() and pid <> pg_backend_pid()")
                               && sessions.next()
                           ? sessions.value(0).toInt()
                           : -1;
            };
            // A closed session takes a moment to leave the server's list.
            QTRY_COMPARE_WITH_TIMEOUT(otherSessions(), 1, 5000);
        }
        QSqlDatabase::removeDatabase("counting");
    }

    // Another desk holds the counter while 新增 is pressed: the add waits off the window's
    // thread. The window goes on handling its events, says it waits, keeps the add buttons
    // off and takes no second press (neither one queued before the add began nor one given
    // while it waits); after the lock timeout it says once that the other desk is busy, the
    // editor still holds the receipt and what was typed meanwhile; once the other desk is
    // done, one add goes through.
    void theDeskKeepsGoingWhileAnAddWaitsForAnotherDesk()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        TestBackend server(true);
        QVERIFY2(server.IsValid(), qPrintable(server.Error()));
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        // Takes the counter lock before anything is filled in, so the add below must wait for it.
        CounterHeldByAnotherDesk otherDesk(server.Settings());
        QVERIFY(otherDesk.Held);
        FillReceipt(form, "0000001", {{1, "张三"}});
        // Focus and the cursor go to the end of the remark, so text typed during the wait is
        // appended, giving "含早餐 late".
        QLineEdit *remark = form.Editor->cbbRemarkMain->lineEdit();
        remark->setFocus();
        remark->end(false);

        QPushButton *add = form.Editor->btnOnlyAdd;
        const QString note = "正在等待数据库，请稍候…";
        int ticks = 0;
        int ticksWithAddOff = 0;
        bool noteShown = false;
        // The ticker fires every 100 ms only while the window's thread keeps handling events. The
        // tick count therefore measures whether the window stayed responsive during the add.
        QTimer ticker;
        ticker.setInterval(100);
        connect(&ticker, &QTimer::timeout, [&] {
            ++ticks;
            // Counts ticks during which the add button is disabled; the test later requires this
            // for every tick.
            ticksWithAddOff += add->isEnabled() ? 0 : 1;
            noteShown = noteShown || form.statusBar()->currentMessage() == note;
            // About half a second into the wait it presses add again, sends Ctrl+N and types. None
            // of these may start a second add, and the typed text must survive.
            if (ticks == 5) {
                QTest::mouseClick(add, Qt::LeftButton);
                QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
                QTest::keyClicks(remark, " late");
            }
        });
        ticker.start();
        // The press and release are posted, not sent, so they sit in the event queue. They are
        // handled only once the add has begun, which tests a press that was queued before the add
        // started.
        const QPoint middle = add->rect().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(add, new QMouseEvent(type, middle, add->mapToGlobal(middle),
                                                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QElapsedTimer clock;
        clock.start();
        // mouseClick returns only when the add has finished, so the clock measures the whole wait.
        QTest::mouseClick(add, Qt::LeftButton);
        ticker.stop();
        // At least 4000 ms means the add waited out the lock timeout instead of failing at once.
        QVERIFY2(clock.elapsed() >= 4000, "the add did not wait for the other desk");
        // Ten ticks of 100 ms means events were handled for at least a second of the wait.
        QVERIFY2(ticks >= 10, qPrintable(QString("the window handled %1 timer events while it waited").arg(ticks)));
        QCOMPARE(ticksWithAddOff, ticks);
        QVERIFY(noteShown);
        // The waiting note is removed from the status bar once the add ends.
        QVERIFY(form.statusBar()->currentMessage().isEmpty());
        // The busy message appears exactly once, even though more presses arrived during the wait.
        QCOMPARE(desk.Messages->Texts(), QStringList{BusyText});
        QVERIFY(desk.Messages->Messages.first().FromWindowThread);
        QVERIFY(add->isEnabled());
        // Nothing was stored, so the number stays and the receipt list stays empty.
        QCOMPARE(form.Editor->edtReceiptNO->text(), QString("0000001"));
        QCOMPARE(remark->text(), QString("含早餐 late"));
        QCOMPARE(form.Editor->GuestModel()->Cell(0, 1), QString("张三"));
        QCOMPARE(ListedNumbers(form), QStringList());

        // Once the lock is released, the same receipt, still in the editor, goes through on a
        // single press.
        QVERIFY(otherDesk.Release());
        desk.Messages->Clear();
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(desk.Messages->Texts(), QStringList());
        QCOMPARE(ListedNumbers(form), QStringList{"0000001"});
        QCOMPARE(form.Editor->edtReceiptNO->text(), QString("0000002"));
    }

    // What the store reports while it works on its own thread (the database's error report,
    // then why nothing was stored) is shown by the window's thread, in that order, after the
    // add; the editor keeps the receipt.
    void aRefusedAddIsReportedByTheWindowsThread()
    {
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        {
            QVERIFY(TestConnection(3));
            QSqlQuery query(DatabaseConnection());
            // Every insert into the detail table now aborts with a known text, so the add fails
            // inside the store after it has started writing.
            QVERIFY(query.exec("create trigger refuse before insert on tb_ReceiptDetail "
                               "begin select raise(abort, 'refused for the test'); end"));
        }
        FillReceipt(form, "0000001", {{1, "张三"}});
        QTest::mouseClick(form.Editor->btnOnlyAdd, Qt::LeftButton);
        const QList<MessageRecorder::Message> shown = desk.Messages->Messages;
        // Two messages in order: first the database's report, then the sentence saying the receipt
        // was not saved.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0].Kind, MessageKind::Report);
        // The driver's words only in the details; the operator reads a sentence.
        QVERIFY(shown[0].Details.contains("refused for the test"));
        QVERIFY(shown[1].Text.startsWith("收据没有保存"));
        QVERIFY(shown[0].FromWindowThread && shown[1].FromWindowThread);
        QCOMPARE(form.Editor->GuestModel()->Cell(0, 1), QString("张三"));
        QCOMPARE(ListedNumbers(form), QStringList());
    }

    void aNumberThatIsNoNumberStopsTheAdd()
    {
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        FillReceipt(form, "0000001", {{1, "张三"}});
        // setText skips the key filter, which is what a paste does; "1..2" can be typed into the
        // field but cannot be read as a number.
        form.Editor->edtDeposit->setText("1..2"); // pasted, not typed
        QTest::mouseClick(form.Editor->btnOnlyAdd, Qt::LeftButton);
        // The message quotes the text as entered and names the field.
        QCOMPARE(desk.Messages->Texts(), QStringList{"押金“1..2”不是有效的数字，收据没有保存。"});
        QCOMPARE(ListedNumbers(form), QStringList());
        // Nothing typed is lost.
        QCOMPARE(form.Editor->GuestModel()->Cell(0, 1), QString("张三"));
    }

    // The key filter keeps the minus sign out of the fields; pasting gets the same answer
    // as any other text that cannot be stored.
    void aPastedNegativeAmountStopsTheAdd_data()
    {
        // Each row names a field and the message expected when "-120" is pasted into it.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("price") << "price"
                               << "房价“-120”不能是负数，收据没有保存。";
        QTest::newRow("deposit") << "deposit"
                                 << "押金“-120”不能是负数，收据没有保存。";
        QTest::newRow("nights") << "nights"
                                << "天数“-120”不能是负数，收据没有保存。";
    }

    void aPastedNegativeAmountStopsTheAdd()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        FillReceipt(form, "0000001", {{1, "张三"}});
        // The days field is a combo box, so its line edit receives the paste.
        QLineEdit *edit = field == "price"     ? form.Editor->edtPrice
                          : field == "deposit" ? form.Editor->edtDeposit
                                               : form.Editor->cbbDays->lineEdit();
        QApplication::clipboard()->setText("-120");
        edit->selectAll();
        // Paste replaces the selection through the clipboard, the way an operator would paste.
        edit->paste();
        // Confirms that the minus sign really reached the field, so the refusal comes from the add
        // and not from the key filter.
        QCOMPARE(edit->text(), QString("-120"));
        QTest::mouseClick(form.Editor->btnOnlyAdd, Qt::LeftButton);
        QCOMPARE(desk.Messages->Texts(), QStringList{message});
        QCOMPARE(ListedNumbers(form), QStringList());
        QCOMPARE(form.Editor->GuestModel()->Cell(0, 1), QString("张三"));
    }

    void anAdministratorChangesALoadedReceipt()
    {
        DeskFixture desk;
        // The user is set before Show, so the desk opens with administrator rights.
        SetCurrentUser(Administrator);
        TfrmMain &form = desk.Show();
        FillReceipt(form, "0000001", {{1, "张三"}, {3, "李四"}});
        form.btnOnlyAddClick();
        // An empty guest list leaves the grid as the previous add cleared it, so 0000002 is stored
        // without guests.
        FillReceipt(form, "0000002", {});
        form.btnOnlyAddClick();
        QCOMPARE(ListedNumbers(form), (QStringList{"0000002", "0000001"}));

        // Row 1 is 0000001 because the newest receipt is listed first.
        DoubleClickRow(form, 1);
        QVERIFY(form.Editor->btnEdit->isEnabled());
        QCOMPARE(form.Editor->EditedReceipt(), QString("0000001"));
        // The stored price comes back formatted with two decimals.
        QCOMPARE(form.Editor->edtPrice->text(), QString("120.00"));
        // The total is recomputed on load: 120 × 2 + 100 = 340.00.
        QCOMPARE(form.Editor->edtTotal->text(), QString("340.00"));
        // Guests come back packed from the top row.
        QCOMPARE(form.Editor->GuestModel()->Cell(0, 1), QString("张三"));
        QCOMPARE(form.Editor->GuestModel()->Cell(1, 1), QString("李四"));

        // Under the number of the other stored receipt: refused, both stay.
        form.Editor->edtReceiptNO->setText("0000002");
        // Changing to a number that another stored receipt already uses is refused, and both
        // receipts stay as they were.
        QTest::mouseClick(form.Editor->btnEdit, Qt::LeftButton);
        QCOMPARE(desk.Messages->Texts(), QStringList{"收据编号“0000002”已属于另一张收据，不能保存修改。"});
        desk.Messages->Clear();

        form.Editor->edtReceiptNO->setText("0000009");
        form.Editor->cbbRemarkMain->setEditText("延迟退房");
        QTest::mouseClick(form.Editor->btnEdit, Qt::LeftButton);
        QCOMPARE(desk.Messages->Texts(), QStringList());
        // After the change, 0000001 is gone from the list and 0000009 is listed in its place.
        QCOMPARE(ListedNumbers(form), (QStringList{"0000009", "0000002"}));
        QVERIFY(!form.Editor->btnEdit->isEnabled());
        // Both guests moved with the receipt to its new number.
        QCOMPARE(LoadReceiptGuests("0000009")->size(), 2);
    }

    // Ctrl+F, a name and Enter list the receipts of every period that hold it, under
    // "搜索结果"; a change follows; Escape, or choosing a period, goes back to the list.
    void theSearchBoxFindsReceiptsOfEveryPeriod()
    {
        DeskFixture desk;
        SetCurrentUser(Administrator);
        // The period filter is set to 1 before Show, so the desk opens on that period's list.
        DeskFixture::SetConfig("ReceiptListFilter", "1");
        TfrmMain &form = desk.Show();
        FillReceipt(form, "0000001", {{1, "张三丰"}});
        form.btnOnlyAddClick();
        FillReceipt(form, "0000002", {{1, "李四"}});
        form.btnOnlyAddClick();
        // Issued last year: not of today's list, found by the search all the same.
        QVERIFY(ExecSql("update tb_ReceiptMain set ReceiptDate = '2020-01-02 10:00:00' where ReceiptNO = '0000001'"));
        // Reload so the list reflects the changed date.
        form.LoadReceiptList();
        QCOMPARE(ListedNumbers(form), QStringList{"0000002"});

        QLineEdit *box = desk.Find<QLineEdit>("edtSearch");
        QVERIFY(!box->accessibleName().isEmpty());
        form.activateWindow();
        // Ctrl+F is handled only while the window is active, so the test waits for activation
        // first.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QVERIFY(!box->placeholderText().isEmpty());
        form.sgHistory->setFocus();
        QTest::keyClick(form.sgHistory, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(box->hasFocus());
        // insert commits the text without key events, as an input method does.
        box->insert("张三"); // as the input method types it
        QTest::keyClick(box, Qt::Key_Return);
        // A partial name is enough: the search finds the receipt whose guest name contains it.
        QCOMPARE(ListedNumbers(form), QStringList{"0000001"});
        QCOMPARE(form.cbbListFilter->currentText(), QString("搜索结果"));
        // The saved filter stays 1, because search results are not stored as a period.
        QCOMPARE(DeskFixture::Config("ReceiptListFilter"), QString("1"));

        // The found receipt changed to another guest: the search no longer finds it.
        DoubleClickRow(form, 0);
        form.Editor->GuestModel()->SetCell(0, 1, "王五");
        QTest::mouseClick(form.Editor->btnEdit, Qt::LeftButton);
        QCOMPARE(desk.Messages->Texts(), QStringList());
        // The search runs again after the change, and the renamed guest no longer matches.
        QCOMPARE(ListedNumbers(form), QStringList());

        // Escape in the box goes back to today's list, where the changed receipt now is.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(box->text().isEmpty());
        // Escape restores the period that was chosen before the search.
        QCOMPARE(form.cbbListFilter->currentIndex(), 1);
        // Three entries again: the search-results entry is removed once the search ends.
        QCOMPARE(form.cbbListFilter->count(), 3);
        QCOMPARE(ListedNumbers(form), (QStringList{"0000002", "0000001"}));

        // Choosing a period leaves a search too.
        QTest::keyClicks(box, "13800000000");
        // The keypad Enter key starts a search just as Return does.
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(ListedNumbers(form), (QStringList{"0000002", "0000001"}));
        form.cbbListFilter->setCurrentIndex(0);
        QVERIFY(box->text().isEmpty());
        QCOMPARE(form.cbbListFilter->count(), 3);
        QCOMPARE(ListedNumbers(form), (QStringList{"0000002", "0000001"}));
        // Choosing a period saves it, unlike a search.
        QCOMPARE(DeskFixture::Config("ReceiptListFilter"), QString("0"));
    }

    void clerksNeitherChangeNorDelete()
    {
        DeskFixture desk; // the clerk 王小明 is logged in
        TfrmMain &form = desk.Show();
        FillReceipt(form, "0000001", {{1, "张三"}});
        form.btnOnlyAddClick();
        DoubleClickRow(form, 0);
        // Three refusals in order: the double-click load above, then the two deletes.
        form.mniDeleteSelectReceiptClick();
        form.mniDeleteAllReceiptClick();
        QCOMPARE(desk.Messages->Texts(), (QStringList{"只有管理员才能修改收据！", "只有管理员才能删除收据！",
                                                      "只有管理员才能删除收据！"}));
        QVERIFY(!form.Editor->btnEdit->isEnabled());
        // The receipt is still listed, because neither delete was carried out.
        QCOMPARE(ListedNumbers(form), QStringList{"0000001"});
    }

    void deletingAskedAndDone()
    {
        DeskFixture desk;
        SetCurrentUser(Administrator);
        TfrmMain &form = desk.Show();
        for (const char *number : {"0000001", "0000002", "0000003"}) {
            FillReceipt(form, number, {{1, "张三"}});
            form.btnOnlyAddClick();
        }
        // Row 1 is 0000002, since the list runs newest first (3, 2, 1).
        form.sgHistory->setCurrentIndex(form.sgHistory->model()->index(1, 1));
        form.mniDeleteSelectReceiptClick();
        QCOMPARE(ListedNumbers(form), (QStringList{"0000003", "0000001"}));

        // Answers feeds the replies to the confirmation question; a no leaves both receipts.
        desk.Messages->Answers = {false};
        form.mniDeleteAllReceiptClick();
        QCOMPARE(ListedNumbers(form).size(), 2);
        desk.Messages->Answers = {true};
        form.mniDeleteAllReceiptClick();
        // The question separates its parts with two carriage returns.
        QCOMPARE(desk.Messages->Questions.last(),
                 QString("将删除全部收据，删除后不能恢复！\r\r选【是】继续删除，选【否】取消操作"));
        QCOMPARE(ListedNumbers(form), QStringList());
        // With no receipts every sum reads zero.
        QCOMPARE(form.grpHistory->title(),
                 QString("【收据记录:0  总额汇总:0.00  押金汇总:0.00  房费汇总:0.00  天数汇总:0.00】"));
    }

    void deletingAllLeavesNothingToChange()
    {
        DeskFixture desk;
        SetCurrentUser(Administrator);
        TfrmMain &form = desk.Show();
        FillReceipt(form, "0000001", {{1, "张三"}});
        form.btnOnlyAddClick();
        DoubleClickRow(form, 0);
        QVERIFY(form.Editor->btnEdit->isEnabled());

        desk.Messages->Answers = {true};
        // Triggers the menu action itself, so the test also checks that the action is connected.
        form.findChild<QAction *>("mniDeleteAllReceipt")->trigger();
        QCOMPARE(ListedNumbers(form), QStringList());
        // The loaded receipt is gone with the others, and so is what the editor showed of it.
        QVERIFY(!form.Editor->btnEdit->isEnabled());
        // Clearing the editor resets the loaded-receipt number to "0".
        QCOMPARE(form.Editor->EditedReceipt(), QString("0"));
        QCOMPARE(form.Editor->edtTotal->text(), QString("0.00"));
        QVERIFY(form.Editor->GuestModel()->Cell(0, 1).isEmpty());
    }

    // 另存为PDF in the history's menu: named after the receipt, in the folder of the last
    // export, holding the receipt's texts as its template prints them.
    void receiptSavedAsPdf()
    {
        DeskFixture desk;
        // Copies every template into the desk's data folder, since exporting needs a template.
        for (const QString &name : QDir(SourcePath("Data/Template")).entryList({"*.tpl"}, QDir::Files))
            QVERIFY(
                QFile::copy(SourcePath("Data/Template/" + name), desk.App.FilePath("Data/Template/" + name)));
        TfrmMain &form = desk.Show();
        // The slash and colon in this number are replaced with underscores in the proposed file
        // name.
        FillReceipt(form, "HT/2026:01", {{1, "张三"}});
        form.btnOnlyAddClick();
        form.sgHistory->setCurrentIndex(form.sgHistory->model()->index(0, 1));
        // The history list's context menu offers the save-as-PDF action.
        QVERIFY(form.grpHistory->pmList->actions().contains(form.grpHistory->mniSaveReceiptPdf));

        QTemporaryDir folder;
        QString proposed;
        // Records the proposed path and saves into the temporary folder under the same file name.
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &path, const QString &) {
            proposed = path;
            return folder.filePath(QFileInfo(path).fileName());
        });
        form.grpHistory->mniSaveReceiptPdf->trigger();
        // Resetting the chooser keeps the redirection from leaking into later tests.
        SetSaveFileChooser(nullptr);
        QCOMPARE(desk.Messages->Texts(), QStringList{"导出成功！"});
        QCOMPARE(QFileInfo(proposed).fileName(), QString("HT_2026_01.pdf"));
        const QString pdf = folder.filePath("HT_2026_01.pdf");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF file starts with the bytes "%PDF-".
        QVERIFY(file.read(5) == "%PDF-");
        // Only the PDF is left in the folder; no temporary or hidden files remain.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"HT_2026_01.pdf"});
        const QString extractor = QStandardPaths::findExecutable("pdftotext");
        // The text check runs only if pdftotext is on the PATH; the file checks above run anyway.
        if (!extractor.isEmpty()) {
            QProcess text;
            text.start(extractor, {"-layout", pdf, "-"});
            QVERIFY(text.waitForFinished(20000));
            const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
            // 240.00 is the charge, 120 × 2.
            QVERIFY2(extracted.contains("No. HT/2026:01") && extracted.contains("240.00"),
                     qPrintable(extracted));
        }

        // Without a template it says why and writes nothing.
        desk.Messages->Clear();
        // With no template selectable, export must refuse before it writes anything.
        form.cbbTemplate->clear();
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &, const QString &) {
            return folder.filePath("second.pdf");
        });
        form.grpHistory->mniSaveReceiptPdf->trigger();
        SetSaveFileChooser(nullptr);
        QCOMPARE(desk.Messages->Messages.size(), 1);
        QCOMPARE(desk.Messages->Messages[0].Kind, MessageKind::Error);
        QVERIFY(!QFileInfo::exists(folder.filePath("second.pdf")));
    }

    // 另存为PDF on the desk: the receipt loaded in the editor wins over the selected row;
    // with the editor cleared it is the selected one. The text layer holds each text once.
    void deskSavesTheLoadedOrSelectedReceiptAsPdf()
    {
        DeskFixture desk;
        SetCurrentUser(Administrator);
        for (const QString &name : QDir(SourcePath("Data/Template")).entryList({"*.tpl"}, QDir::Files))
            QVERIFY(
                QFile::copy(SourcePath("Data/Template/" + name), desk.App.FilePath("Data/Template/" + name)));
        TfrmMain &form = desk.Show();
        FillReceipt(form, "A-0001", {{1, "张三"}});
        form.btnOnlyAddClick();
        FillReceipt(form, "A-0002", {{1, "李四"}});
        form.btnOnlyAddClick();
        QCOMPARE(ListedNumbers(form), (QStringList{"A-0002", "A-0001"}));
        // One receipt a sheet: each text is on the page once.
        form.cbbTemplate->setCurrentIndex(form.cbbTemplate->findText("三等分（固定行数）"));
        QVERIFY(form.cbbTemplate->currentIndex() >= 0);

        QTemporaryDir folder;
        QStringList proposed;
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &path, const QString &) {
            proposed.append(QFileInfo(path).fileName());
            return folder.filePath(QFileInfo(path).fileName());
        });
        // The loaded receipt (A-0001) differs from the selected row (A-0002), showing which one
        // the button picks.
        DoubleClickRow(form, 1); // A-0001 into the editor
        form.sgHistory->setCurrentIndex(form.sgHistory->model()->index(0, 1)); // A-0002 selected
        QTest::mouseClick(form.grpHistory->btnSaveReceiptPdf, Qt::LeftButton);
        // Clearing the editor unloads A-0001, so the second save falls back to the selected row.
        QTest::mouseClick(form.Editor->btnClean, Qt::LeftButton);
        QVERIFY(!form.Editor->btnEdit->isEnabled());
        QTest::mouseClick(form.grpHistory->btnSaveReceiptPdf, Qt::LeftButton);
        SetSaveFileChooser(nullptr);
        // The proposed names show the order: the loaded receipt first, then the selected one.
        QCOMPARE(proposed, (QStringList{"A-0001.pdf", "A-0002.pdf"}));
        QCOMPARE(desk.Messages->Texts(), (QStringList{"导出成功！", "导出成功！"}));

        const QString extractor = QStandardPaths::findExecutable("pdftotext");
        if (extractor.isEmpty())
            QSKIP("pdftotext is missing: scripts/bootstrap installs poppler-utils");
        for (const QString &number : {QString("A-0001"), QString("A-0002")}) {
            QProcess text;
            text.start(extractor, {"-raw", folder.filePath(number + ".pdf"), "-"});
            QVERIFY(text.waitForFinished(20000));
            const QString extracted = QString::fromUtf8(text.readAllStandardOutput());
            // Exactly one receipt number appears in the text layer, and it is the right one.
            QCOMPARE(extracted.count("No. " + number), 1);
            QCOMPARE(extracted.count("No. "), 1);
            QVERIFY2(extracted.contains(number == "A-0001" ? "张三" : "李四"), qPrintable(extracted));
        }
    }

    void addAndPrintPreviewsTheReceiptJustStored()
    {
        DeskFixture desk;
        for (const QString &name : QDir(SourcePath("Data/Template")).entryList({"*.tpl"}, QDir::Files))
            QVERIFY(
                QFile::copy(SourcePath("Data/Template/" + name), desk.App.FilePath("Data/Template/" + name)));
        QStringList log;
        // The recorder is installed before Show, so every preview and print goes to the log.
        SetReceiptPrintDialogs(std::make_unique<RecordedPrints>(&log));
        TfrmMain &form = desk.Show();
        QVERIFY(form.cbbTemplate->count() > 0);
        FillReceipt(form, "0000001", {{1, "张三"}});
        // Add and print stores the receipt, selects it in the list and previews it.
        QTest::mouseClick(form.Editor->btnAddPrint, Qt::LeftButton);
        QCOMPARE(form.grpHistory->SelectedReceiptNumber(), QString("0000001"));
        QVERIFY(RecordedPrints::Shown.contains("0000001"));
        QTest::mouseClick(form.btnPrintReceipt, Qt::LeftButton);
        // One page each for the preview and the print.
        QCOMPARE(log, (QStringList{"preview 1", "print 1"}));
        QCOMPARE(desk.Messages->Texts(), QStringList());

        // Sorted by the total, rising: the dearer receipt added next is listed last, and it
        // is still the one selected and previewed.
        QHeaderView *header = form.sgHistory->horizontalHeader();
        // Clicking the total column's header sorts the list by total.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(ReceiptListColumnTotal) + 5, 5));
        FillReceipt(form, "0000002", {{1, "李四"}});
        // Price 500 gives a total of 500 × 2 + 100 = 1100, above 340, so this receipt sorts last.
        Retype(form.Editor->edtPrice, "500");
        QTest::mouseClick(form.Editor->btnAddPrint, Qt::LeftButton);
        QCOMPARE(ListedNumbers(form), (QStringList{"0000001", "0000002"}));
        // The selection follows the new receipt to its sorted row instead of staying at the top.
        QCOMPARE(form.sgHistory->currentIndex().row(), 1);
        QCOMPARE(form.grpHistory->SelectedReceiptNumber(), QString("0000002"));
        QVERIFY(RecordedPrints::Shown.contains("0000002"));
        QVERIFY(!RecordedPrints::Shown.contains("0000001"));

        // Without a template the preview stays empty and the status bar says why.
        form.cbbTemplate->clear();
        // Without a template the preview gets an empty report and logs 0 pages.
        QTest::mouseClick(form.btnPreviewReceipt, Qt::LeftButton);
        SetReceiptPrintDialogs(nullptr);
        QCOMPARE(log.last(), QString("preview 0"));
        QVERIFY(!form.statusBar()->currentMessage().isEmpty());
    }

    // The desk's own export button: a spreadsheet adds the amounts and nights up to what
    // the store holds, sorts the dates as dates, and keeps texts as typed.
    void exportedWorkbookAddsUpToTheStore()
    {
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        // Each row gives a number, price, days and remark. "=SUM(1,2)" must stay text rather than
        // become a formula, "0001" must keep its zeros, and 1.5 tests fractional days.
        const QList<QStringList> receipts{{"0000001", "120", "2", "含早餐"},
                                          {"0000002", "88.88", "3", "=SUM(1,2)"},
                                          {"0000003", "99999.99", "1.5", "0001"}};
        for (const QStringList &receipt : receipts) {
            FillReceipt(form, receipt[0], {{1, "张三"}});
            Retype(form.Editor->edtPrice, receipt[1]);
            form.Editor->cbbDays->setEditText(receipt[2]);
            form.Editor->cbbRemarkMain->setEditText(receipt[3]);
            form.btnOnlyAddClick();
        }
        QCOMPARE(ListedNumbers(form).size(), 3);
        QTemporaryDir folder;
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &, const QString &) {
            return folder.filePath("list.xlsx");
        });
        form.btnExportExcelClick();
        SetSaveFileChooser(nullptr);
        QCOMPARE(desk.Messages->Texts(), QStringList{"导出成功！"});

        const Sheet sheet = ReadSheet(folder.filePath("list.xlsx"));
        // One header row plus three receipts.
        QCOMPARE(sheet.size(), 4);
        QSqlQuery sums;
        QVERIFY(GetQuery(sums, "select sum(Total), sum(Deposit), sum(Charge), sum(Price), sum(Days) "
                               "from tb_ReceiptMain"));
        QVERIFY(sums.next());
        // The columns are in the same order as the SELECT, so sums.value(i) belongs to figures[i].
        const int figures[] = {ReceiptListColumnTotal, ReceiptListColumnDeposit, ReceiptListColumnCharge,
                               ReceiptListColumnPrice, ReceiptListColumnDays};
        for (int i = 0; i < 5; ++i) {
            for (int row = 1; row < sheet.size(); ++row) {
                QCOMPARE(sheet[row][figures[i]].Kind, SheetCell::NumberCell);
                QCOMPARE(sheet[row][figures[i]].Format, QString("0.00"));
            }
            // The tolerance of 0.005 is half a cent. On failure the header text names the column.
            QVERIFY2(qAbs(SumOfColumn(sheet, figures[i]) - sums.value(i).toDouble()) < 0.005,
                     qPrintable(sheet[0][figures[i]].Text));
        }
        for (int row = 1; row < sheet.size(); ++row) {
            for (const int column :
                 {ReceiptListColumnReceiptDate, ReceiptListColumnCheckIn, ReceiptListColumnCheckOut})
                QCOMPARE(sheet[row][column].Kind, SheetCell::DateCell);
            // The row number is exported as a number, while the receipt number stays text, so its
            // leading zeros are kept.
            QCOMPARE(sheet[row][ReceiptListColumnRowNumber].Kind, SheetCell::NumberCell);
            QCOMPARE(sheet[row][ReceiptListColumnReceiptNO].Kind, SheetCell::TextCell);
            QCOMPARE(sheet[row][ReceiptListColumnRemark].Kind, SheetCell::TextCell);
        }
        QStringList remarks;
        QStringList numbers;
        for (int row = 1; row < sheet.size(); ++row) {
            remarks.append(sheet[row][ReceiptListColumnRemark].Text);
            numbers.append(sheet[row][ReceiptListColumnReceiptNO].Text);
        }
        // The sheet keeps the list's order, newest first.
        QCOMPARE(numbers, QStringList({"0000003", "0000002", "0000001"}));
        QCOMPARE(remarks, QStringList({"0001", "=SUM(1,2)", "含早餐"}));
    }

    void filterIsKeptAndExportWritesTheList_data()
    {
        QTest::addColumn<int>("umask");
        QTest::addColumn<int>("bits");
        // A new file gets 0666 minus the umask: 0666 & ~022 = 0644, and 0666 & ~077 = 0600.
        QTest::newRow("umask 022") << 022 << 0644;
        QTest::newRow("umask 077") << 077 << 0600;
    }

    void filterIsKeptAndExportWritesTheList()
    {
        QFETCH(int, umask);
        QFETCH(int, bits);
        DeskFixture desk;
        TfrmMain &form = desk.Show();
        FillReceipt(form, "0000001", {{1, "张三"}});
        form.btnOnlyAddClick();
        // Choosing period 1 is saved to the configuration at once.
        form.cbbListFilter->setCurrentIndex(1);
        QCOMPARE(DeskFixture::Config("ReceiptListFilter"), QString("1"));
        QCOMPARE(ListedNumbers(form), QStringList{"0000001"}); // issued today

        QTemporaryDir folder;
        QString proposed;
        SetSaveFileChooser([&](QWidget *, const QString &, const QString &path, const QString &) {
            proposed = path;
            // The returned name has no extension, and the export still writes list.xlsx.
            return folder.filePath("list");
        });
        {
            // Opened later by other programs and other accounts: the bits the umask gives.
            ScopedUmask mask(mode_t(umask & 0777));
            form.btnExportExcelClick();
        }
        // The proposed name includes today's date in the given pattern.
        QVERIFY(proposed.endsWith(QDate::currentDate().toString("收据(统计时间yyyy年MM月dd日).xlsx")));
        QCOMPARE(FileBits(folder.filePath("list.xlsx")), bits);
        // Only the workbook is left; no temporary or hidden files remain.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.xlsx"});
        QCOMPARE(desk.Messages->Texts(), QStringList{"导出成功！"});

        desk.Messages->Clear();
        SetSaveFileChooser([](QWidget *, const QString &, const QString &, const QString &) {
            // A folder that does not exist makes the write fail, and the failure is reported as
            // one error.
            return QStringLiteral("/nonexistent-folder/list.xlsx");
        });
        form.btnExportExcelClick();
        SetSaveFileChooser(nullptr);
        QCOMPARE(desk.Messages->Messages.size(), 1);
        QCOMPARE(desk.Messages->Messages[0].Kind, MessageKind::Error);
        QVERIFY(desk.Messages->Messages[0].Text.startsWith("无法写入文件"));
    }
};

QTEST_MAIN(TestFrmMainReceipts)
#include "tst_frmmainreceipts.moc"
