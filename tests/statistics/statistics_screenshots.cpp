// Shows both statistics windows with the receipts of a small hotel's month and saves a
// picture of each: numbers, the five chart styles, an empty result; then the sales chart
// of 10 and of 70 rooms in both languages, each style drawn right after each other one
// (chart-<rooms>-<language>-<before>-<style>.png).
//   statistics_screenshots <folder>     (run it under xvfb-run; it is not a test)
#include "common/MessageText.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/QtTranslations.h"
#include "statistics/ui/StatChart.h"
#include "statistics/ui/ufrmStatReceipt.h"
#include "statistics/ui/ufrmStatSale.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {
// Returns false if the window is never exposed or the picture cannot be written. The 300 ms wait
// lets pending paints finish before grab.
bool Save(QWidget &window, const QString &file)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::qWait(300);
    return window.grab().save(file);
}

// setCurrentIndex does not emit activated, so the signal is emitted by hand for the window to
// react to the new style. Because of &&, RunFinished is waited for only when btnStatClick returns
// true, for at most ten seconds.
bool Run(TfrmStatBase &window, int style)
{
    StatConditionsBox *box = window.Conditions;
    box->cbbShowStyle->setCurrentIndex(style);
    Q_EMIT box->cbbShowStyle->activated(style);
    QSignalSpy finished(&window, &TfrmStatBase::RunFinished);
    return window.btnStatClick() && finished.wait(10000);
}

// Clears every condition but the receipt date. The end date is one day before the same day of the
// next month, so a begin of 2026-12-01 gives an end of 2026-12-31.
void OnlyThisMonth(StatConditionsBox *box)
{
    for (QCheckBox *check :
         {box->chkReceiptNO, box->chkRoomNo, box->chkCheckIn, box->chkCheckOut, box->chkPayee})
        check->setChecked(false);
    box->chkReceiptDate->setChecked(true);
    box->edtEnd->setDate(box->edtBegein->date().addMonths(1).addDays(-1));
}

// Only a failed receipt insert returns false. The results of the room, user and detail inserts are
// ignored.
bool Seed()
{
    const QStringList rooms{"101", "102", "103", "201", "202", "203", "301", "302", "A2", "A10", "豪华套房"};
    const QStringList payees{"管理员", "张三", "李四"};
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    for (const QString &room : rooms)
        ExecSql("insert into tb_Room(RoomNo,Price,Deposit) values(?,?,?)", {room, 128, 100});
    ExecSql(
        "insert into tb_User(UserName,RealName,PWD,Power,Status) values('zs','张三','','普通用户','有效')");
    for (int i = 0; i < 48; ++i) {
        // Receipts spread over the first 20 days of the month. For example, i = 13 gives the 14th
        // at 09:31, since 8 + 13 % 12 is 9 and 91 % 60 is 31.
        const QDateTime issued(first.addDays(i % 20), QTime(8 + i % 12, (i * 7) % 60, 0));
        // For example, i = 7 gives price 188 and 2 days, so charge 376 and total 476 (charge plus
        // the 100 deposit). Because (i * 5) % 11 steps through all 11 rooms, every room gets
        // receipts.
        const double price = 128 + (i % 5) * 30;
        const double days = 1 + i % 3;
        if (!ExecSql("insert into "
                     "tb_ReceiptMain(ReceiptNO,ReceiptDate,RoomNo,CheckIn,CheckOut,Payee,Total,Deposit,"
                     "Charge,Price,Days,Remark) values(?,?,?,?,?,?,?,?,?,?,?,?)",
                     {QString("A%1").arg(i + 1, 7, 10, QChar('0')), issued.toString("yyyy-MM-dd HH:mm:ss"),
                      rooms[(i * 5) % rooms.size()], issued.toString("yyyy-MM-dd HH:mm:ss"),
                      issued.addDays(qint64(days)).toString("yyyy-MM-dd HH:mm:ss"), payees[i % 3],
                      price * days + 100, 100.0, price * days, price, days, i % 4 == 0 ? "含早餐" : ""}))
            return false;
    }
    // A0000001 is the first receipt's number, because arg pads i + 1 to seven digits.
    for (int row = 1; row <= 3; ++row)
        ExecSql("insert into tb_ReceiptDetail([index],ReceiptNO,Name,Phone,IDCard,PlateNo,Address,VIP)"
                " values(?,'A0000001',?,'13800138000','110101199001011234','京A12345','北京市东城区竹林路1号'"
                ",'否')",
                {row, QString("客人%1").arg(row)});
    return true;
}

// One receipt a day for each of the rooms of a bigger hotel, rooms "1001" onwards.
bool SeedRooms(int rooms)
{
    // Removing every receipt leaves only this hotel's rows in the charts, while the rooms and
    // users from Seed stay.
    if (!ExecSql("delete from tb_ReceiptMain"))
        return false;
    const QDate first(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // Receipt i gets room 1001 + i at 09:00 on day i % 20. For example, i = 20 gives the 1st,
    // charge 900 + 137 × 3 = 1311 and total 1411.
    for (int i = 0; i < rooms; ++i) {
        const QString issued
            = first.addDays(i % 20).startOfDay().addSecs(9 * 3600).toString("yyyy-MM-dd HH:mm:ss");
        if (!ExecSql("insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,RoomNo,CheckIn,CheckOut,Payee,Total,"
                     "Deposit,Charge,Price,Days,Remark) values(?,?,?,?,?,?,?,?,?,?,?,'')",
                     {QString("B%1").arg(i + 1, 7, 10, QChar('0')), issued, QString::number(1001 + i), issued,
                      issued, "张三", 1000.0 + 137 * (i % 17), 100.0, 900.0 + 137 * (i % 17), 900.0, 1.0}))
            return false;
    }
    return true;
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        qWarning("usage: statistics_screenshots <folder> [language]");
        return 2;
    }
    // Ending the folder with a slash lets the file names be appended directly.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
    if (!app.IsValid() || !Seed())
        return 1;
    if (argc > 2) {
        const QString language = QString::fromLocal8Bit(argv[2]);
        IniWriteString(QStringLiteral("Main"), QStringLiteral("CurrentLanguage"), language, ConfigFile);
        SetCurrentLanguageName(language);
    }

    TfrmStatReceipt receipt;
    receipt.show();
    OnlyThisMonth(receipt.gbCondition);
    if (!Run(receipt, 0))
        return 1;
    // Columns 1 to 12 are fitted to their contents, and the click on row 0, column 2 selects that
    // cell before the picture is taken.
    for (int column = 1; column < 13; ++column)
        receipt.sgMain->resizeColumnToContents(column);
    QTest::mouseClick(receipt.sgMain->viewport(), Qt::LeftButton, {},
                      receipt.sgMain->visualRect(receipt.sgMain->model()->index(0, 2)).center());
    bool saved = Save(receipt, folder + "stat-receipt-numbers.png");

    TfrmStatSale sale;
    sale.show();
    OnlyThisMonth(sale.grpCondition);
    // saved is placed last in each chain so every picture is still attempted after an earlier one
    // fails, while the result keeps any failure.
    saved = Run(sale, 0) && Save(sale, folder + "stat-sale-numbers.png") && saved;
    // Index 0 is empty because style 0 is saved under the name "numbers".
    const char *styles[] = {"", "bars", "pie", "line", "area", "points"};
    for (int style = 1; style <= 5; ++style)
        saved = Run(sale, style) && Save(sale, folder + QString("stat-sale-%1.png").arg(styles[style]))
                && saved;
    saved = Run(receipt, 3) && Save(receipt, folder + "stat-receipt-line.png") && saved;

    // A receipt number that matches nothing gives the empty result.
    sale.grpCondition->chkReceiptNO->setChecked(true);
    sale.grpCondition->edtReceiptNO->setText("没有这张收据");
    saved = Run(sale, 1) && Save(sale, folder + "stat-sale-empty.png") && saved;
    sale.grpCondition->cbbShowStyle->setCurrentIndex(0);
    Q_EMIT sale.grpCondition->cbbShowStyle->activated(0);

    const char *names[] = {"numbers", "bars", "pie", "line", "area", "points"};
    SetMessageTranslator(TranslateText);
    for (const int rooms : {10, 70}) {
        if (!SeedRooms(rooms))
            return 1;
        for (const QString &language : {QStringLiteral("简体中文"), QStringLiteral("English")}) {
            IniWriteString(QStringLiteral("Main"), QStringLiteral("CurrentLanguage"), language, ConfigFile);
            SetCurrentLanguageName(language);
            InstallQtTranslations(language);
            const QString tag = QString("chart-%1-%2").arg(rooms).arg(language == "English" ? "en" : "zh");
            // A new window is made for each language, after that language is set.
            for (const bool receipts : {false, true}) {
                std::unique_ptr<TfrmStatBase> window;
                if (receipts)
                    window = std::make_unique<TfrmStatReceipt>();
                else
                    window = std::make_unique<TfrmStatSale>();
                window->show();
                OnlyThisMonth(window->Conditions);
                const QString kind = receipts ? "receipt" : "sale";
                // A sale window gets every pair with style ≠ before: 5 + 5 × 4 = 25 pictures. A
                // receipt window gets only before = 0, which is 5 pictures.
                for (int before = 0; before <= 5; ++before) {
                    for (int style = 1; style <= 5; ++style) {
                        if (style == before || (receipts && before != 0))
                            continue;
                        // The run uses style "before", and the switch to "style" happens without a
                        // new run, so each picture shows one chart redrawn from the other.
                        saved = Run(*window, before) && saved;
                        window->Conditions->cbbShowStyle->setCurrentIndex(style);
                        Q_EMIT window->Conditions->cbbShowStyle->activated(style);
                        saved = Save(*window, folder
                                                  + QString("%1-%2-%3-%4.png")
                                                        .arg(tag, kind, names[before], names[style]))
                                && saved;
                    }
                }
            }
        }
    }
    // Any picture that was not saved makes the exit code 1.
    return saved ? 0 : 1;
}
