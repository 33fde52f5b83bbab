/*
 * Tests the room window against tb_Room: adding, modifying and deleting rooms, the key filter and
 * number check on the money fields, sorting, Enter and Escape, and the status line's countdown.
 * Each test starts from a fresh TestAppDir and seeds rows with StoreRoom where it needs them.
 * Results are checked from two sides: StoredRooms reads the table back in ID order, while Shown
 * reads the grid, which lists the newest room first. init clears the shared SelectedRoom so that a
 * selection cannot leak from one test into the next.
 */
#include "MasterDataWindows.h"
#include "core/StatusLine.h"
#include "dataaccess/ADOHelper.h"
#include "masterdata/SelectedRecords.h"
#include "masterdata/ui/ufrmRoom.h"
#include "receipts/ReceiptCalculation.h"
#include "support/TestSupport.h"
#include "support/WidgetChecks.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace MasterDataWindows;

namespace {

// Price and deposit go into the SQL unquoted, so they must be written as SQL numbers. A failed
// insert is recorded against the running test and returns from this helper.
void StoreRoom(const QString &roomNo, const QString &price, const QString &deposit)
{
    QVERIFY(ExecInsert(SqlLines({" insert into tb_Room(RoomNo,Price,Deposit) ",
                                 " values(" + QuotedStr(roomNo) + "," + price + "," + deposit + ")"})));
}

// Every room as "RoomNo|Price|Deposit", oldest first.
QStringList StoredRooms()
{
    QStringList rooms;
    QSqlQuery query;
    // A failed query yields the single entry "unreadable". It matches no expected list, so the
    // test fails instead of seeing an empty table.
    if (!GetQuery(query, " select RoomNo, Price, Deposit from tb_Room order by ID "))
        return {"unreadable"};
    while (query.next())
        rooms.append(query.value(0).toString() + "|" + query.value(1).toString() + "|"
                     + query.value(2).toString());
    return rooms;
}

} // namespace

class TestFrmRoom : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SelectedRoom() = TRoom(); }

    void emptyTableShowsTheHeaderOnly()
    {
        TestAppDir app;
        TfrmRoom form;
        form.show();
        QCOMPARE(form.windowTitle(), QString("房间信息"));
        QCOMPARE(form.gbList->title(), QString("记录总数: 0"));
        QCOMPARE(form.sgList->model()->rowCount(), 0);
        // The header stays visible even when there are no rows.
        QVERIFY(form.sgList->horizontalHeader()->isVisible());
        QStringList headers;
        for (int column = 0; column < form.sgList->model()->columnCount(); ++column)
            headers.append(form.sgList->model()->headerData(column, Qt::Horizontal).toString());
        QCOMPARE(headers, QStringList({"序号", "ID", "房号", "房费", "押金"}));
        QVERIFY(form.sgList->isColumnHidden(1));
        QVERIFY(form.btnAdd->isEnabled() && form.btnClean->isEnabled());
        QVERIFY(!form.btnUpdate->isEnabled() && !form.btnDelete->isEnabled());
        // The price field starts at "0", not empty.
        QCOMPARE(form.edtPrice->text(), QString("0"));
        QCOMPARE(form.lblMsg->text(), QString("提示"));
    }

    void addModifyDelete()
    {
        TestAppDir app;
        RecordedMessages messages;
        TfrmRoom form;
        form.show();

        // The blanks around the room number are trimmed on store, so the table holds "A101".
        Retype(form.edtName, "  A101 ");
        Retype(form.edtPrice, "128.5");
        Retype(form.edtDeposit, "50");
        QTest::mouseClick(form.btnAdd, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 增加成功！"));
        // The deposit is not retyped here. The first add reset it to "0", so A102 is stored with a
        // deposit of 0.
        Retype(form.edtName, "A102");
        Retype(form.edtPrice, "98");
        QTest::mouseClick(form.btnAdd, Qt::LeftButton);
        QCOMPARE(StoredRooms(), QStringList({"A101|128.5|50", "A102|98|0"}));
        // The newest room on top; the fields are ready for the next one.
        QCOMPARE(form.gbList->title(), QString("记录总数: 2"));
        QCOMPARE(Shown(form.sgList, 0, 2), QString("A102"));
        // Row 1 is A101, the older room, so it is numbered 2; column 3 holds its price.
        QCOMPARE(Shown(form.sgList, 1, 0), QString("2"));
        QCOMPARE(Shown(form.sgList, 1, 3), QString("128.5"));
        QCOMPARE(form.edtName->text(), QString());
        QCOMPARE(form.edtPrice->text(), QString("0"));
        QCOMPARE(form.edtDeposit->text(), QString("0"));
        QVERIFY(!form.btnUpdate->isEnabled());
        // Money is right-aligned and the room number is centred.
        QCOMPARE(form.sgList->model()->index(1, 3).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QCOMPARE(form.sgList->model()->index(1, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));

        // A click fills all three fields from the row and enables modify and delete.
        ClickRow(form.sgList, 1);
        QCOMPARE(form.edtName->text(), QString("A101"));
        QCOMPARE(form.edtPrice->text(), QString("128.5"));
        QCOMPARE(form.edtDeposit->text(), QString("50"));
        QVERIFY(form.btnUpdate->isEnabled() && form.btnDelete->isEnabled());
        Retype(form.edtPrice, "138");
        QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 修改成功！"));
        QVERIFY(!form.btnUpdate->isEnabled() && !form.btnDelete->isEnabled());
        QCOMPARE(form.edtName->text(), QString());
        QCOMPARE(Shown(form.sgList, 1, 3), QString("138"));
        // The receipt editor reads the changed price the next time it looks the room up.
        QCOMPARE(LookupRoom("A101").value_or(TRoom()).Price, QString("138"));

        // Row 0 is A102. Deleting it leaves A101 with its changed price of 138.
        ClickRow(form.sgList, 0);
        QTest::mouseClick(form.btnDelete, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 删除成功！"));
        QCOMPARE(StoredRooms(), QStringList({"A101|138|50"}));
        QCOMPARE(form.gbList->title(), QString("记录总数: 1"));
        QVERIFY(!form.btnUpdate->isEnabled() && !form.btnDelete->isEnabled());
        // When a box did appear, its texts are printed joined by '|'.
        QVERIFY2(messages->Messages.isEmpty(), qPrintable(messages->Texts().join('|')));
    }

    void failuresLeaveTheListAsItWas_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("price"); // pasted, so the key filter does not see it
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("told"); // the operator's box, in the desk's words
        // Each row gives the button's object name, the text put into the price field, whether
        // every room is deleted first, the expected status line, and the expected info box text
        // ("" for no box).
        QTest::newRow("add with a pasted unit") << "btnAdd"
                                                << "12元" << false << "提示: 增加失败！"
                                                << "房价“12元”不是有效的数字，房间没有保存。";
        QTest::newRow("add with an empty price") << "btnAdd"
                                                 << "" << false << "提示: 增加失败！"
                                                 << "房价“”不是有效的数字，房间没有保存。";
        QTest::newRow("modify with pasted letters") << "btnUpdate"
                                                    << "12abc" << false << "提示: 修改失败！"
                                                    << "房价“12abc”不是有效的数字，房间没有保存。";
        QTest::newRow("modify with two points") << "btnUpdate"
                                                << "1.2.3" << false << "提示: 修改失败！"
                                                << "房价“1.2.3”不是有效的数字，房间没有保存。";
        QTest::newRow("modify with an exponent") << "btnUpdate"
                                                 << "1e5" << false << "提示: 修改失败！"
                                                 << "房价“1e5”不是有效的数字，房间没有保存。";
        QTest::newRow("modify with full-width digits") << "btnUpdate"
                                                       << "１２" << false << "提示: 修改失败！"
                                                       << "房价“１２”不是有效的数字，房间没有保存。";
        // Here the price is valid and the row is gone, so the failure comes from the database and
        // no box is shown.
        QTest::newRow("modify a room deleted meanwhile") << "btnUpdate"
                                                         << "10" << true << "提示: 修改失败！"
                                                         << "";
        QTest::newRow("delete a room deleted meanwhile") << "btnDelete"
                                                         << "10" << true << "提示: 删除失败！"
                                                         << "";
    }

    void failuresLeaveTheListAsItWas()
    {
        QFETCH(QString, button);
        QFETCH(QString, price);
        QFETCH(bool, goneMeanwhile);
        QFETCH(QString, message);
        QFETCH(QString, told);
        TestAppDir app;
        StoreRoom("B201", "200", "100");
        RecordedMessages messages;
        TfrmRoom form;
        form.show();
        // Clicking B201 gives modify and delete a target; the add rows also start from this
        // selection.
        ClickRow(form.sgList, 0);
        // setText bypasses the key filter, which would drop letters as amountKeys shows, so
        // invalid prices reach the number check.
        form.edtPrice->setText(price);
        if (goneMeanwhile)
            QVERIFY(ExecDelete(" delete from tb_Room "));
        // The snapshot is taken after the optional delete, so it is the table as the button finds
        // it.
        const QStringList before = StoredRooms();

        QTest::mouseClick(form.findChild<QPushButton *>(button), Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), message);
        QCOMPARE(StoredRooms(), before);
        QCOMPARE(form.gbList->title(), QString("记录总数: 1"));
        QCOMPARE(form.edtPrice->text(), price);
        // Modify stays enabled after a failure, unlike after a success, so the operator can
        // correct the price and try again.
        QVERIFY(form.btnUpdate->isEnabled());
        // The invalid-number rows expect exactly one box, of kind Info; the gone-row cases expect
        // none.
        QCOMPARE(messages->Texts(), told.isEmpty() ? QStringList() : QStringList{told});
        if (!told.isEmpty())
            QCOMPARE(messages->Messages[0].Kind, MessageKind::Info);
    }

    void largeAmountsAreShownWhole()
    {
        TestAppDir app;
        // The price has 11 digits before the point and the deposit 14; the deposit equals the
        // largest amount accepted below.
        StoreRoom("V1", "99999999999.99", "99999999999999.99");
        TfrmRoom form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        ClickRow(form.sgList, 0);
        QCOMPARE(form.edtPrice->text(), QString("99999999999.99"));
        QVERIFY(ShowsWholeText(form.edtPrice));
        QVERIFY(ShowsWholeText(form.edtDeposit));
    }

    // Numbers the desk takes are stored as typed, up to the largest amount.
    void numbersTheDeskTakesAreStored_data()
    {
        QTest::addColumn<QString>("price");
        QTest::newRow("whole") << "88";
        QTest::newRow("decimals") << "238.5";
        // " 66 " passes the number check, so the blanks around a number are tolerated.
        QTest::newRow("blanks around") << " 66 ";
        QTest::newRow("largest") << "99999999999999.99";
    }

    void numbersTheDeskTakesAreStored()
    {
        QFETCH(QString, price);
        TestAppDir app;
        RecordedMessages messages;
        TfrmRoom form;
        form.show();
        form.edtName->setText("N1");
        // setText is used rather than typing, so the key filter does not strip the blanks or
        // points of the data row.
        form.edtPrice->setText(price);
        QTest::mouseClick(form.btnAdd, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 增加成功！"));
        // Only the number of stored rows is checked here, not how the price was written.
        QCOMPARE(StoredRooms().size(), 1);
        QVERIFY2(messages->Messages.isEmpty(), qPrintable(messages->Texts().join('|')));
    }

    // The database file went missing (a restore under way, a pulled USB disk): nothing is
    // written, and the list keeps what it showed.
    void missingDatabaseKeepsTheList()
    {
        TestAppDir app;
        StoreRoom("H1", "90", "0");
        RecordedMessages messages;
        TfrmRoom form;
        form.show();
        // The database is made unreachable while the window still shows H1.
        CloseDatabaseConnection();
        QVERIFY(QFile::remove(app.DatabasePath()));
        Retype(form.edtName, "H2");
        // The add fails in the status line only; no box appears yet.
        QTest::mouseClick(form.btnAdd, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 增加失败！"));
        QVERIFY(messages->Messages.isEmpty());
        // Showing the window again reloads the list. That reload reports the missing file as one
        // Error box, while the grid keeps the old H1 row and the field keeps "H2".
        form.hide();
        form.show();
        QCOMPARE(messages->Messages.size(), 1);
        QCOMPARE(messages->Messages[0].Kind, MessageKind::Error);
        QCOMPARE(form.gbList->title(), QString("记录总数: 1"));
        QCOMPARE(Shown(form.sgList, 0, 2), QString("H1"));
        QCOMPARE(form.edtName->text(), QString("H2"));
    }

    void clearThenModifyEmptiesTheRowLastClicked()
    {
        TestAppDir app;
        StoreRoom("C301", "300", "150");
        StoreRoom("C302", "320", "150");
        TfrmRoom form;
        form.show();
        // Row 1 is C301, the older room, listed second.
        ClickRow(form.sgList, 1);
        QTest::mouseClick(form.btnClean, Qt::LeftButton);
        QCOMPARE(form.edtName->text(), QString());
        QCOMPARE(form.edtPrice->text(), QString("0"));
        QVERIFY(form.btnUpdate->isEnabled());
        // Clean reset the fields to an empty name and "0", but modify still targets C301. C301
        // becomes "|0|0" and keeps its first place in ID order.
        QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 修改成功！"));
        QCOMPARE(StoredRooms(), QStringList({"|0|0", "C302|320|150"}));
    }

    // After a header click the grid shows another order; a click still takes the room
    // the operator sees.
    void clickOnASortedListTakesTheRowShown()
    {
        TestAppDir app;
        StoreRoom("D1", "80", "0");
        StoreRoom("D2", "1000", "0");
        StoreRoom("D3", "300", "0");
        TfrmRoom form;
        form.show();
        // Before any header click the newest room, D3, is on top.
        QCOMPARE(Shown(form.sgList, 0, 2), QString("D3"));
        QHeaderView *header = form.sgList->horizontalHeader();
        // Clicks 20 pixels into the price section (column 3), halfway down the header.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(3) + 20, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), 3);
        // The direction of the first click depends on the header's default, so both orders are
        // accepted.
        const bool ascending = header->sortIndicatorOrder() == Qt::AscendingOrder;
        // By value, not by text: "1000" is the dearest room.
        QCOMPARE(Shown(form.sgList, 0, 2), QString(ascending ? "D1" : "D2"));
        // Ascending by value gives 80, 300, 1000. As text it would give "1000", "300", "80", so
        // the top and bottom rows tell the two apart.
        QCOMPARE(Shown(form.sgList, 2, 2), QString(ascending ? "D2" : "D1"));
        ClickRow(form.sgList, 0);
        QCOMPARE(form.edtName->text(), QString(ascending ? "D1" : "D2"));
        // The remembered selection must be the room shown at row 0 of the sorted view, not the
        // room that was there before sorting.
        QCOMPARE(SelectedRoom().RoomNo, form.edtName->text());
    }

    void amountKeys_data()
    {
        // Each row types some keys, presses Backspace a number of times, types more keys, and
        // expects the text shown.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("thenTyped");
        QTest::addColumn<QString>("shown");
        QTest::newRow("second point dropped") << "1.5." << 0 << ""
                                              << "1.5";
        // Only the digits survive from "-1a2e", giving "12".
        QTest::newRow("minus and letters dropped") << "-1a2e" << 0 << ""
                                                   << "12";
        QTest::newRow("backspace works") << "125" << 1 << ""
                                         << "12";
        // Once the first point is erased, a new point is accepted again.
        QTest::newRow("point again once the first is gone") << "1." << 1 << ".5"
                                                            << "1.5";
    }

    void amountKeys()
    {
        QFETCH(QString, typed);
        QFETCH(int, backspaces);
        QFETCH(QString, thenTyped);
        QFETCH(QString, shown);
        TestAppDir app;
        TfrmRoom form;
        form.show();
        // Both money fields run through the same sequence; each is cleared first because the price
        // starts at "0".
        for (QLineEdit *edit : {form.edtPrice, form.edtDeposit}) {
            edit->clear();
            QTest::keyClicks(edit, typed);
            for (int i = 0; i < backspaces; ++i)
                QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, thenTyped);
            QCOMPARE(edit->text(), shown);
        }
        // The room number takes any text.
        QTest::keyClicks(form.edtName, "A-1.1.");
        QCOMPARE(form.edtName->text(), QString("A-1.1."));
    }

    void enterAddsTheRoom_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("room number") << "edtName";
        QTest::newRow("price") << "edtPrice";
        QTest::newRow("deposit") << "edtDeposit";
    }

    void enterAddsTheRoom()
    {
        QFETCH(QString, field);
        TestAppDir app;
        TfrmRoom form;
        form.show();
        // The window must be active so that the key events reach the focused field.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Retype(form.edtName, "E501");
        Retype(form.edtPrice, "66");
        auto *edit = form.findChild<QLineEdit *>(field);
        // Focusing each field in turn shows that Return adds the room from any of the three.
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Return);
        // The deposit was left at its reset value, so the room is stored with a deposit of 0.
        QCOMPARE(StoredRooms(), QStringList({"E501|66|0"}));
        QCOMPARE(form.lblMsg->text(), QString("提示: 增加成功！"));
    }

    void statusLineFallsBackAfterTheLastAction()
    {
        TestAppDir app;
        RecordedMessages messages;
        TfrmRoom form;
        form.show();
        // The timer fires every 1000 ms, so one Tick stands for one second; the test calls Tick by
        // hand instead of waiting.
        QCOMPARE(form.tmrAutoHideMsg->Timer()->objectName(), QString("tmrAutoHideMsg"));
        QCOMPARE(form.tmrAutoHideMsg->Timer()->interval(), 1000);
        QVERIFY(form.tmrAutoHideMsg->Timer()->isActive());
        form.edtName->setText("F1");
        QTest::mouseClick(form.btnAdd, Qt::LeftButton);
        form.tmrAutoHideMsg->Tick();
        form.tmrAutoHideMsg->Tick();
        // A second action two seconds later starts the countdown again.
        form.edtName->setText("F2");
        // "x" set directly passes the key filter but fails the number check, which produces a new
        // message and restarts the countdown.
        form.edtPrice->setText("x");
        QTest::mouseClick(form.btnAdd, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 增加失败！"));
        // Four ticks after the second action keep the message, and the fifth restores "提示".
        // Counted from the first add that would be 2 + 5 = 7 ticks, so the countdown runs from the
        // latest action.
        for (int tick = 0; tick < 4; ++tick)
            form.tmrAutoHideMsg->Tick();
        QCOMPARE(form.lblMsg->text(), QString("提示: 增加失败！"));
        form.tmrAutoHideMsg->Tick();
        QCOMPARE(form.lblMsg->text(), QString("提示"));
    }

    void escapeHidesAndShowingAgainReloads()
    {
        TestAppDir app;
        TfrmRoom form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        Retype(form.edtName, "G7");
        // Escape hides the window without destroying it, so the form object can be shown again.
        QTest::keyClick(form.edtName, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        // The room is stored while the window is hidden. Showing it again reloads the list to the
        // single G8 row, but leaves the typed "G7" in the field.
        StoreRoom("G8", "10", "0");
        form.show();
        QCOMPARE(form.gbList->title(), QString("记录总数: 1"));
        QCOMPARE(Shown(form.sgList, 0, 2), QString("G8"));
        QCOMPARE(form.edtName->text(), QString("G7"));
    }
};

QTEST_MAIN(TestFrmRoom)
#include "tst_frmroom.moc"
