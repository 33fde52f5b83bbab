/*
 * Tests the receipt editor on the desk form through its widgets as an operator uses them. Each
 * test builds an Editor fixture, which stores settings and then shows the form, finds children by
 * object name and drives them with simulated keys, clicks and direct setters. It then compares
 * texts, dates, grid cells, config values and recorded messages. Most tests read rooms and remarks
 * from the fixture's database. One test puts a cutting proxy in front of a test server and
 * restores the default database when it ends. cleanup switches the skin off after every test so
 * none carries a skin into the next.
 */
#include "DeskFixture.h"

#include "app/ui/Skin.h"
#include "core/StringGridModel.h"
#include "dataaccess/FailureReason.h"
#include "dataaccess/ServerDatabase.h"
#include "receipts/ReceiptNumber.h"
#include "receipts/ui/ReceiptEditor.h"
#include "receipts/ui/RefreshPicture.h"
#include "support/CuttingProxy.h"
#include "support/TestServer.h"
#include "support/WidgetChecks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>

namespace {
// Replaces a number field's text the way the operator does: select all, type.
void Retype(QWidget *field, const QString &text)
{
    // Takes a QLineEdit or an editable QComboBox; for a combo the selection is made in its line
    // edit, but the keys go to the combo itself, as they would from a keyboard.
    auto *edit = qobject_cast<QLineEdit *>(field);
    if (edit == nullptr)
        edit = qobject_cast<QComboBox *>(field)->lineEdit();
    // Clearing by select-all and Backspace, rather than setText, passes through the field's key
    // handling and change signals. Retyping "" stops here and leaves the field empty.
    edit->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// Reads the display text. An index outside the model is invalid, so its data converts to an empty
// string.
QString Cell(const QTableView *grid, int row, int column)
{
    return grid->model()->index(row, column).data().toString();
}
} // namespace

class TestReceiptEditor : public QObject
{
    Q_OBJECT

    // The desk with the clock switched off, so dates and times stay as a test sets them.
    struct Editor : DeskFixture
    {
        // Pointers into the shown form, set by the constructor; they are valid only while this
        // fixture lives.
        ReceiptEditor *Widget = nullptr;
        QLineEdit *Price = nullptr;
        QLineEdit *Deposit = nullptr;
        QComboBox *Days = nullptr;
        QCheckBox *AddDeposit = nullptr;
        QLineEdit *Total = nullptr;
        QLineEdit *TotalBig = nullptr;

        // Settings are written before Show so the editor starts from them: CheckInTime "0" leaves
        // the check-in timer stopped, which clockSwitchFollowsTheTimeAndIsRemembered checks.
        Editor()
        {
            SetConfig("CheckInTime", "0");
            SetConfig("ActiveSkin", "0");
            Show();
            // Form is only set once Show has run, so every lookup comes after it.
            Widget = Form->Editor;
            Price = Find<QLineEdit>("edtPrice");
            Deposit = Find<QLineEdit>("edtDeposit");
            Days = Find<QComboBox>("cbbDays");
            AddDeposit = Find<QCheckBox>("chkAddDeposit");
            Total = Find<QLineEdit>("edtTotal");
            TotalBig = Find<QLineEdit>("edtTotalBig");
        }
    };

private Q_SLOTS:
    // Runs after each test function, data rows included.
    void cleanup() { ApplySkin(false); }

    // Each row's total is price times nights, plus the deposit when the switch is on. For example
    // 120 × 2 + 100 = 340.00, or 240.00 without the deposit.
    void totalFollowsPriceNightsAndDeposit_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<bool>("addDeposit");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("capitals");
        QTest::newRow("with deposit") << "120"
                                      << "2"
                                      << "100" << true << "340.00"
                                      << "叁佰肆拾零元零角零分";
        QTest::newRow("without deposit") << "120"
                                         << "2"
                                         << "100" << false << "240.00"
                                         << "贰佰肆拾零元零角零分";
        // 12.5 × 3 = 37.5, shown with two decimals.
        QTest::newRow("half yuan") << "12.5"
                                   << "3"
                                   << "100" << false << "37.50"
                                   << "叁拾柒元伍角零分";
        // Half nights are charged, exactly.
        QTest::newRow("half night") << "33.33"
                                    << "1.5"
                                    << "0" << true << "50.00"
                                    << "伍拾零元零角零分";
    }

    void totalFollowsPriceNightsAndDeposit()
    {
        QFETCH(QString, price);
        QFETCH(QString, days);
        QFETCH(QString, deposit);
        QFETCH(bool, addDeposit);
        QFETCH(QString, total);
        QFETCH(QString, capitals);
        Editor desk;
        // The editor starts with the deposit added, so a single click turns it off for rows that
        // want it left out.
        QVERIFY(desk.AddDeposit->isChecked());
        Retype(desk.Price, price);
        Retype(desk.Days, days);
        Retype(desk.Deposit, deposit);
        if (!addDeposit)
            QTest::mouseClick(desk.AddDeposit, Qt::LeftButton);
        // Retype fires the recalculation on every key, so the total is read right after the last
        // field without any wait.
        QCOMPARE(desk.Total->text(), total);
        QCOMPARE(desk.TotalBig->text(), capitals);
    }

    // Whenever a figure cannot be read, the last good total and its capitals stay on screen
    // instead of dropping to zero.
    void unreadableFiguresKeepTheLastTotal()
    {
        Editor desk;
        Retype(desk.Price, "120");
        Retype(desk.Days, "2");
        Retype(desk.Deposit, "100");
        QCOMPARE(desk.Total->text(), QString("340.00"));

        // An empty price leaves 340.00, which comes from 120 × 2 + 100.
        Retype(desk.Price, "");
        QCOMPARE(desk.Total->text(), QString("340.00"));
        QCOMPARE(desk.TotalBig->text(), QString("叁佰肆拾零元零角零分"));
        Retype(desk.Price, "50");
        // 50 × 2 + 100 = 200.00 shows the recalculation resumes once the price reads again.
        QCOMPARE(desk.Total->text(), QString("200.00"));

        // An empty deposit blocks the total even when it is not added.
        QTest::mouseClick(desk.AddDeposit, Qt::LeftButton);
        // With the deposit off, 50 × 2 = 100.00.
        QCOMPARE(desk.Total->text(), QString("100.00"));
        Retype(desk.Deposit, "");
        Retype(desk.Price, "60");
        // Price 60 would give 60 × 2 = 120.00, so 100.00 means the empty deposit blocked the
        // recalculation.
        QCOMPARE(desk.Total->text(), QString("100.00"));
    }

    // Each row types keys one by one. Only digits and the first point survive: "1.5.0" keeps 1.5
    // and then the 0, and ".5." keeps the leading point.
    void numberFieldsTakeDigitsAndOnePoint_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("second point") << "edtPrice"
                                      << "1.5.0"
                                      << "1.50";
        QTest::newRow("letters and minus") << "edtDeposit"
                                           << "-2a0b"
                                           << "20";
        QTest::newRow("blanks and signs") << "cbbDays"
                                          << " 3+,"
                                          << "3";
        QTest::newRow("leading point") << "edtDeposit"
                                       << ".5."
                                       << ".5";
    }

    void numberFieldsTakeDigitsAndOnePoint()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        Editor desk;
        // The field is looked up by the object name given in the row, so line edits and the days
        // combo share one test.
        QWidget *widget = desk.Find<QWidget>(qPrintable(field));
        Retype(widget, typed);
        auto *edit = qobject_cast<QLineEdit *>(widget);
        // A combo's text is read through currentText, a line edit's through text.
        QCOMPARE(edit ? edit->text() : qobject_cast<QComboBox *>(widget)->currentText(), text);
    }

    // Backspace turns "125" into "12", then Home and Delete remove the 1. The expected "2" means
    // Return and Ctrl+V add nothing here.
    void numberFieldsKeepEditingKeys()
    {
        Editor desk;
        Retype(desk.Price, "125");
        QTest::keyClick(desk.Price, Qt::Key_Backspace);
        QTest::keyClick(desk.Price, Qt::Key_Home);
        QTest::keyClick(desk.Price, Qt::Key_Delete);
        QTest::keyClick(desk.Price, Qt::Key_Return);
        QTest::keyClick(desk.Price, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(desk.Price->text(), QString("2"));
    }

    // The check-out date is the check-in date plus the nights, moved only when the nights are
    // whole.
    void checkOutDateFollowsCheckInAndWholeNights()
    {
        Editor desk;
        auto *checkIn = desk.Find<QDateEdit>("edtCheckInDate");
        auto *checkOut = desk.Find<QDateEdit>("edtCheckOutDate");
        QCOMPARE(checkIn->displayFormat(), QString("yyyy-MM-dd"));
        QCOMPARE(desk.Find<QTimeEdit>("pckrCheckInTime")->displayFormat(), QString("HH:mm:ss"));
        // At the start the guest leaves after the first night.
        QCOMPARE(checkOut->date(), checkIn->date().addDays(1));

        Retype(desk.Days, "3");
        // 2017-03-30 plus 3 nights gives 2017-04-02, crossing the month end.
        checkIn->setDate(QDate(2017, 3, 30));
        QCOMPARE(checkOut->date(), QDate(2017, 4, 2));
        Retype(desk.Days, "10");
        QCOMPARE(checkOut->date(), QDate(2017, 4, 9));
        // Half a night moves no date: the date stays where "1" put it on the way.
        Retype(desk.Days, "1.5");
        QCOMPARE(checkOut->date(), QDate(2017, 3, 31));
        checkIn->setDate(QDate(2017, 5, 1));
        // A new check-in date with 1.5 nights also leaves check-out where it was.
        QCOMPARE(checkOut->date(), QDate(2017, 3, 31));
    }

    // The room box looks up each room on every key: a known room fills price and deposit, and an
    // unknown text keeps the last ones.
    void roomBoxLooksUpPriceAndDeposit()
    {
        Editor desk;
        auto *rooms = desk.Find<QComboBox>("cbbRoomNo");
        QVERIFY(rooms->isEditable());
        rooms->lineEdit()->clear();
        // Room "0" gives 88 and 100.
        QTest::keyClicks(rooms, "0");
        QCOMPARE(desk.Price->text(), QString("88"));
        QCOMPARE(desk.Deposit->text(), QString("100"));

        // "0x" matches no room, so the values found for "0" remain.
        QTest::keyClicks(rooms, "x");
        QCOMPARE(rooms->currentText(), QString("0x"));
        QCOMPARE(desk.Price->text(), QString("88"));
        QCOMPARE(desk.Deposit->text(), QString("100"));

        rooms->lineEdit()->clear();
        QTest::keyClicks(rooms, "205");
        QCOMPARE(desk.Price->text(), QString("238.5"));
        QCOMPARE(desk.Deposit->text(), QString("300"));
        // 238.5 × 1 night + 300 deposit = 538.50, with the deposit switch on by default.
        QCOMPARE(desk.Total->text(), QString("538.50"));
    }

    // The server goes away while the operator types a room number: one note in the
    // operator's words that takes no keys, every key typed lands in the box, and the desk
    // reconnects by itself once the server answers again.
    void lostServerWhileTypingTheRoomIsToldOnce()
    {
        QSKIP_WITHOUT_TEST_SERVER();
        // The desk talks to the test server through the proxy, so the test can break and restore
        // the link under it.
        TestServerDatabase database;
        QVERIFY2(database.IsValid(), qPrintable(database.Error()));
        CuttingProxy proxy(database.Settings());
        QVERIFY(proxy.IsListening());
        UseServerDatabase(proxy.Settings());
        QStringList typed;
        QList<MessageRecorder::Message> told;
        QString priceAfterReconnect;
        {
            Editor desk;
            auto *rooms = desk.Find<QComboBox>("cbbRoomNo");
            rooms->lineEdit()->clear();
            // Messages from startup are cleared, so only those caused by the cut are counted.
            desk.Messages->Clear();
            // Armed just before typing so the lookups that the typed room starts meet the cut;
            // HasCut afterwards proves one happened.
            proxy.CutAt("tb_Room", true, true);
            QTest::keyClicks(rooms, "205");
            // The box text is recorded after each burst to prove no key was dropped while the
            // connection failed.
            typed.append(rooms->currentText());
            QTest::keyClicks(rooms, "1");
            typed.append(rooms->currentText());
            told = desk.Messages->Messages;

            // The proxy accepts connections again, so the next lookup can reconnect; room 101 then
            // yields its price of 168.
            proxy.Refuse(false);
            rooms->lineEdit()->clear();
            QTest::keyClicks(rooms, "101");
            priceAfterReconnect = desk.Price->text();
            // mid appends only the messages that came after the ones already copied, so told
            // covers the whole test once.
            told += desk.Messages->Messages.mid(told.size());
        }
        // The fixture's scope has closed, so the form is gone before the connection closes and the
        // default database is chosen again for the tests that follow.
        QVERIFY(proxy.HasCut());
        CloseDatabaseConnection();
        UseServerDatabase(std::nullopt);
        QCOMPARE(typed, QStringList({"205", "2051"}));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].Text, ReconnectingText);
        QVERIFY(!told[0].TakesKeys);
        QCOMPARE(priceAfterReconnect, QString("168"));
    }

    // A room and a remark are added behind the editor's back; the lists show them only after their
    // refresh pictures are clicked.
    void refreshPicturesReloadTheLists()
    {
        Editor desk;
        desk.AddRoom("001", "55", "66");
        QVERIFY(ExecInsert("insert into tb_Remark(Name) values('新备注')"));
        QTest::mouseClick(desk.Find<RefreshPicture>("imgRefreshRoom"), Qt::LeftButton);
        QCOMPARE(desk.Find<QComboBox>("cbbRoomNo")->currentText(), QString("001"));
        QCOMPARE(desk.Price->text(), QString("55"));
        QCOMPARE(desk.Deposit->text(), QString("66"));
        QTest::mouseClick(desk.Find<RefreshPicture>("imgRefreshRemarkMain"), Qt::LeftButton);
        QCOMPARE(desk.Find<QComboBox>("cbbRemarkMain")->currentText(), QString("新备注"));
        QCOMPARE(desk.Find<RefreshPicture>("imgRefreshRoom")->toolTip(), QString("刷新全部房号"));
    }

    // Clean empties what belongs to one receipt (room, amounts, number, guests). It keeps what the
    // next receipt is likely to repeat: payee, remark, nights and dates.
    void cleanEmptiesTheReceiptButKeepsWhatRepeats()
    {
        Editor desk;
        auto *grid = desk.Find<QTableView>("sgGuest");
        auto *remark = desk.Find<QComboBox>("cbbRemarkMain");
        auto *checkIn = desk.Find<QDateEdit>("edtCheckInDate");
        auto *checkOut = desk.Find<QDateEdit>("edtCheckOutDate");
        auto *edit = desk.Find<QPushButton>("btnEdit");
        QVERIFY(!edit->isEnabled());
        desk.Widget->SetGuests({{"", "张三", "13800000000", "110101199001011234", "北京市", "京A12345", "是"},
                                {"", "李四", "", "", "", "", ""}});
        remark->setEditText("含早餐");
        Retype(desk.Days, "3");
        checkIn->setDate(QDate(2017, 3, 30));
        // Marks the editor as holding stored receipt A0000007, so that Clean has an edited receipt
        // to drop.
        desk.Widget->SetEditedReceipt("A0000007");
        edit->setEnabled(true);

        QTest::mouseClick(desk.Find<QPushButton>("btnClean"), Qt::LeftButton);
        QCOMPARE(desk.Find<QComboBox>("cbbRoomNo")->currentText(), QString());
        QCOMPARE(desk.Price->text(), QString("0"));
        QCOMPARE(desk.Deposit->text(), QString("0"));
        QCOMPARE(desk.Find<QLabel>("lblReceiptNO")->text(), QString("0"));
        QCOMPARE(desk.Total->text(), QString("0.00"));
        QCOMPARE(desk.TotalBig->text(), QString("零元零角零分"));
        QCOMPARE(desk.Find<QLineEdit>("edtPayee")->text(), QString("王小明"));
        QCOMPARE(remark->currentText(), QString("含早餐"));
        QCOMPARE(desk.Days->currentText(), QString("3"));
        QCOMPARE(checkIn->date(), QDate(2017, 3, 30));
        // 2017-03-30 plus the kept 3 nights.
        QCOMPARE(checkOut->date(), QDate(2017, 4, 2));
        // A cleared editor holds no stored receipt, so "修改" has nothing to change.
        QVERIFY(!edit->isEnabled());
        // All 6 rows remain, numbered 1 to 6 in column 0, with the 6 guest columns empty.
        for (int row = 0; row < 6; ++row) {
            QCOMPARE(Cell(grid, row, 0), QString::number(row + 1));
            for (int column = 1; column < 7; ++column)
                QVERIFY(Cell(grid, row, column).isEmpty());
        }
        // The cursor returns to the first guest's name cell, ready for typing.
        QCOMPARE(grid->currentIndex(), grid->model()->index(0, 1));
    }

    // The menu action clears only the grid, and also throws away a cell edit still in progress.
    void cleanDetailsEmptiesOnlyTheGuests()
    {
        Editor desk;
        auto *grid = desk.Find<QTableView>("sgGuest");
        desk.Widget->SetGuests({{"", "张三", "", "", "", "", ""}});
        Retype(desk.Price, "99");
        // A cell still being typed in when the menu is chosen does not come back.
        grid->setCurrentIndex(grid->model()->index(2, 3));
        grid->edit(grid->currentIndex());
        QTest::keyClicks(grid->findChild<QLineEdit *>(), "1101");
        desk.Find<QAction>("mniCleanSGAllInput")->trigger();
        // Moving focus and processing events would commit an open editor; the cell staying empty
        // proves its text was dropped.
        desk.Price->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(Cell(grid, 0, 1).isEmpty());
        QVERIFY(Cell(grid, 2, 3).isEmpty());
        QCOMPARE(desk.Price->text(), QString("99"));
    }

    void guestGridIsEditedInPlace()
    {
        Editor desk;
        auto *grid = desk.Find<QTableView>("sgGuest");
        QAbstractItemModel *model = grid->model();
        // 6 guest rows by 7 columns; column 0 holds row numbers and cannot be edited.
        QCOMPARE(model->rowCount(), 6);
        QCOMPARE(model->columnCount(), 7);
        QCOMPARE(model->headerData(6, Qt::Horizontal).toString(), QString("是否VIP"));
        QCOMPARE(grid->columnWidth(3), 180);
        QVERIFY(!(model->flags(model->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(5, 6)) & Qt::ItemIsEditable);
        QCOMPARE(model->index(2, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);

        // Typing on a cell edits it; Tab takes the name and moves on to the phone.
        grid->setCurrentIndex(model->index(1, 1));
        // The first typed key opens the editor and becomes its first character, so "W" plus "ang"
        // gives "Wang".
        QTest::keyClick(grid, 'W');
        auto *nameEditor = grid->findChild<QLineEdit *>();
        QVERIFY(nameEditor != nullptr);
        QTest::keyClicks(nameEditor, "ang");
        QTest::keyClick(nameEditor, Qt::Key_Tab);
        QCOMPARE(Cell(grid, 1, 1), QString("Wang"));
        QCOMPARE(grid->currentIndex(), model->index(1, 2));

        // The VIP cell offers 是 and 否 and takes anything else too.
        grid->setCurrentIndex(model->index(1, 6));
        grid->edit(model->index(1, 6));
        auto *vip = grid->findChild<QComboBox *>();
        QVERIFY(vip != nullptr);
        QVERIFY(vip->isEditable());
        QCOMPARE(vip->count(), 2);
        QCOMPARE(vip->itemText(0), QString("是"));
        QCOMPARE(vip->itemText(1), QString("否"));
        vip->setEditText("老客户");
        QTest::keyClick(vip, Qt::Key_Return);
        // QTRY waits, because the combo editor may commit its text after the key event returns.
        QTRY_COMPARE(Cell(grid, 1, 6), QString("老客户"));

        // GuestRows returns every row, empty ones included. Row is counted from 1, so rows[1]
        // reports 2.
        const QList<GuestRow> rows = desk.Widget->GuestRows();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[1].Row, 2);
        QCOMPARE(rows[1].Guest.Name, QString("Wang"));
        QCOMPARE(rows[1].Guest.VIP, QString("老客户"));
        QVERIFY(rows[0].Guest.Name.isEmpty());
    }

    // The clerk clicks a guest cell and types straight away, as fast as the keys go: every
    // key reaches the cell, whether the cell was current already or not.
    void typingRightAfterAClickKeepsEveryKey_data()
    {
        QTest::addColumn<bool>("alreadyCurrent");
        QTest::addColumn<int>("pauseMs");
        QTest::newRow("current cell, at once") << true << 0;
        QTest::newRow("current cell, after 0.1 s") << true << 100;
        QTest::newRow("another cell, at once") << false << 0;
    }

    // The click may start an editor while the keys are already coming, so each key goes to
    // whichever widget holds focus at that moment.
    void typingRightAfterAClickKeepsEveryKey()
    {
        QFETCH(bool, alreadyCurrent);
        QFETCH(int, pauseMs);
        Editor desk;
        auto *grid = desk.Find<QTableView>("sgGuest");
        const QModelIndex cell = grid->model()->index(2, 1);
        grid->setFocus();
        grid->setCurrentIndex(alreadyCurrent ? cell : grid->model()->index(0, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        // A wait of 0 sends the keys in the same turn of the event loop as the click.
        QTest::qWait(pauseMs);
        for (const QChar key : QString("Zhang San")) {
            // Where the keyboard goes, as it is now: the grid or the editor just opened.
            QTest::keyClick(desk.Form->focusWidget(), key.toLatin1());
        }
        QTest::keyClick(desk.Form->focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(Cell(grid, 2, 1), QString("Zhang San"));
    }

    // The largest amount a receipt takes is shown whole in every amount field.
    void largeAmountsAreShownWhole()
    {
        Editor desk;
        for (QLineEdit *field : {desk.Price, desk.Deposit, desk.Total}) {
            // 14 integer digits and 2 decimals.
            field->setText("99999999999999.99");
            QVERIFY2(ShowsWholeText(field), qPrintable(field->objectName()));
        }
    }

    void addressColumnTakesTheSpareWidth()
    {
        Editor desk;
        auto *grid = desk.Find<QTableView>("sgGuest");
        // Sums every column's width, to compare with the visible viewport.
        auto columnsWidth = [grid] {
            int width = 0;
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                width += grid->columnWidth(column);
            return width;
        };
        // A wider desk shows no empty band at the right of the grid.
        desk.Form->resize(desk.Form->width() + 300, desk.Form->height());
        // QTRY, because the header resizes its sections only after the resize has been laid out.
        QTRY_COMPARE(columnsWidth(), grid->viewport()->width());
        QVERIFY(grid->columnWidth(5) > 500);
        // A grid too narrow for every column scrolls rather than squeeze the address below a
        // readable width (the desk's least width depends on its captions' language).
        desk.Form->resize(desk.Form->minimumSize());
        // Capping the grid at 500 makes it narrower than its columns; the address column then
        // holds at 200 and the rest scrolls.
        grid->setMaximumWidth(500);
        QTRY_COMPARE(grid->columnWidth(5), 200);
        QVERIFY(columnsWidth() > grid->viewport()->width());
    }

    void valuesGoOutAndComeBack()
    {
        Editor desk;
        ReceiptEditorValues values;
        values.ReceiptNO = "A0000009";
        values.RoomNo = "205";
        values.Price = "238.5";
        values.Deposit = "300";
        values.Days = "2";
        values.CheckInDate = "2017-03-30";
        values.CheckInTime = "14:05:00";
        values.CheckOutDate = "2017-04-01";
        values.CheckOutTime = "12:00:00";
        values.Payee = "李会计";
        values.Total = "477.00";
        values.TotalBig = "肆佰柒拾柒元零角零分";
        values.Remark = "不含早餐";
        // SetValues followed by Values must return each field as given.
        desk.Widget->SetValues(values);
        const ReceiptEditorValues back = desk.Widget->Values();
        QCOMPARE(back.ReceiptNO, values.ReceiptNO);
        QCOMPARE(back.RoomNo, values.RoomNo);
        QCOMPARE(back.Price, values.Price);
        QCOMPARE(back.Deposit, values.Deposit);
        QCOMPARE(back.Days, values.Days);
        // Date and time come back from separate editors, so they are compared joined.
        QCOMPARE(back.CheckInDate + " " + back.CheckInTime, QString("2017-03-30 14:05:00"));
        QCOMPARE(back.CheckOutDate + " " + back.CheckOutTime, QString("2017-04-01 12:00:00"));
        QCOMPARE(back.Payee, values.Payee);
        // The stored total, not one made with today's deposit switch.
        QCOMPARE(back.Total, QString("477.00"));
        QCOMPARE(back.TotalBig, values.TotalBig);
        QCOMPARE(back.Remark, values.Remark);
    }

    // Turning the clock on starts a 1000 ms timer that keeps the check-in date on today and writes
    // the setting at once; turning it off stops the timer and writes "0".
    void clockSwitchFollowsTheTimeAndIsRemembered()
    {
        Editor desk;
        auto *clock = desk.Find<QCheckBox>("chkCheckInTime");
        auto *timer = desk.Widget->findChild<QTimer *>("tmrCheckInDate");
        auto *checkIn = desk.Find<QDateEdit>("edtCheckInDate");
        QVERIFY(!clock->isChecked());
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        QCOMPARE(clock->toolTip(), QString("打√：同步系统时间"));

        checkIn->setDate(QDate(2017, 3, 30));
        QTest::mouseClick(clock, Qt::LeftButton);
        QVERIFY(timer->isActive());
        QCOMPARE(desk.Config("CheckInTime"), QString("1"));
        // 2500 ms covers at least two ticks of the 1000 ms timer.
        QTRY_COMPARE_WITH_TIMEOUT(checkIn->date(), QDate::currentDate(), 2500);
        // The check-out date follows the clock's date; nights are 1.
        QCOMPARE(desk.Find<QDateEdit>("edtCheckOutDate")->date(), QDate::currentDate().addDays(1));

        QTest::mouseClick(clock, Qt::LeftButton);
        QVERIFY(!timer->isActive());
        QCOMPARE(desk.Config("CheckInTime"), QString("0"));
    }

    // Only a mouse click saves the deposit switch; toggling it from the keyboard recalculates but
    // leaves the stored setting unchanged.
    void depositSwitchIsRememberedOnlyFromTheMouse()
    {
        Editor desk;
        Retype(desk.Price, "120");
        Retype(desk.Deposit, "100");
        QTest::mouseClick(desk.AddDeposit, Qt::LeftButton);
        // 120 × 1 night without the deposit.
        QCOMPARE(desk.Total->text(), QString("120.00"));
        QCOMPARE(desk.Config("AddDeposit"), QString("0"));

        desk.AddDeposit->setFocus();
        QTest::keyClick(desk.AddDeposit, Qt::Key_Space);
        QVERIFY(desk.AddDeposit->isChecked());
        // 120 + 100 once the space bar turns the deposit back on, while the setting stays "0".
        QCOMPARE(desk.Total->text(), QString("220.00"));
        QCOMPARE(desk.Config("AddDeposit"), QString("0"));
    }

    // A plain DeskFixture is used so AddDeposit can be set to "0" before the form is shown.
    void depositSwitchStartsFromTheSetting()
    {
        DeskFixture desk;
        desk.SetConfig("AddDeposit", "0");
        desk.SetConfig("CheckInTime", "0");
        desk.Show();
        QVERIFY(!desk.Find<QCheckBox>("chkAddDeposit")->isChecked());
        // 101: 168 a night, the deposit of 200 not added.
        QCOMPARE(desk.Find<QLineEdit>("edtTotal")->text(), QString("168.00"));
        // Nothing recalculated after the dates were set, yet the guest leaves tomorrow.
        QCOMPARE(desk.Find<QDateEdit>("edtCheckOutDate")->date(), QDate::currentDate().addDays(1));
    }

    // Clicking the number field replaces a hand-typed number with one built from the current
    // settings; here that is begin number 0000123.
    void clickOnTheNumberFetchesTheLatest()
    {
        Editor desk;
        // Set after the form is shown, so only the click can bring in the new begin number.
        desk.SetConfig("ReceiptNOBeginNum", "0000123");
        auto *number = desk.Find<QLineEdit>("edtReceiptNO");
        number->setText("手写001");
        QTest::mouseClick(number, Qt::LeftButton);
        QCOMPARE(number->text(), QString("0000123"));
        QCOMPARE(number->text(), BuildReceiptNumber());
    }
};

// QTEST_MAIN creates the application that the widgets need and then runs every private slot as a
// test.
QTEST_MAIN(TestReceiptEditor)
#include "tst_receipteditor.moc"
