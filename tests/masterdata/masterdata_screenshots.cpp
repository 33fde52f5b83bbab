// Shows the three master-data windows with a few rows of a small hotel and saves a
// picture of each: masterdata_screenshots <folder>. Run it under a real display
// (xvfb-run) to look at the layout; it is not a test.
#include "UserFixture.h"
#include "core/MyHelper.h"
#include "masterdata/CurrentUser.h"
#include "masterdata/ui/ufrmRemark.h"
#include "masterdata/ui/ufrmRoom.h"
#include "masterdata/ui/ufrmUser.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Shows the window and waits until the window system reports it exposed. It then moves the pointer
// to the top-left corner and waits 300 ms before grabbing. Returns false if exposure times out or
// the picture cannot be written to the file.
bool Save(QWidget &window, const QString &file)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QTest::mouseMove(&window, QPoint(2, 2));
    QTest::qWait(300);
    return window.grab().save(file);
}

// Clicks the centre of the cell in column 2 of the given row, the same click
// MasterDataWindows::ClickRow makes, so the window loads that row into its fields.
void ClickRow(QTableView *grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(row, 2)).center());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Exit code 2 means the folder argument is missing. Exit code 1 means the test directory was
    // not valid, seeding failed, or a picture was not saved.
    if (argc < 2) {
        qWarning("usage: masterdata_screenshots <folder>");
        return 2;
    }
    // The trailing slash lets each file name be appended directly.
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + QLatin1Char('/');
    TestAppDir app;
    if (!app.IsValid() || !UserFixture::SeedUsers())
        return 1;
    const QList<QStringList> rooms{
        {"101", "128", "100"}, {"102", "128", "100"},       {"201", "168.5", "200"}, {"202", "168.5", "200"},
        {"301", "288", "300"}, {"豪华套房A", "588", "500"}, {"钟点房1", "68", "0"}};
    for (const QStringList &room : rooms)
        ExecInsert(SqlLines(
            {" insert into tb_Room(RoomNo,Price,Deposit) ",
             " values(" + QuotedStr(room[0]) + "," + QuotedStr(room[1]) + "," + QuotedStr(room[2]) + ")"}));
    for (const QString &remark :
         QStringList{"含双早", "押金已退", "延迟退房至14:00", "VIP 客户，免押金", "O'Brien 先生的团队"})
        InsertNameRecord("tb_Remark", QuotedStr(remark));
    SetCurrentUser(UserFixture::Operator("admin"));

    bool saved = true;
    TfrmRoom room;
    room.show();
    // Row 2 of the newest-first list is selected, so the picture shows a row loaded into the
    // fields.
    ClickRow(room.sgList, 2);
    saved = Save(room, folder + "room.png") && saved;

    TfrmRemark remark;
    remark.show();
    remark.edtName->setText("含双早，加床一张");
    QTest::mouseClick(remark.btnAdd, Qt::LeftButton);
    saved = Save(remark, folder + "remark.png") && saved;

    TfrmUser user;
    user.show();
    ClickRow(user.sgList, 2);
    saved = Save(user, folder + "user.png") && saved;
    // Each Save runs even after an earlier one failed, because it is called before "&& saved" is
    // evaluated.
    return saved ? 0 : 1;
}
