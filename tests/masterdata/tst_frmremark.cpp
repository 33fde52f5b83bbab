/*
 * Drives the remark window as an operator would, through the clicks and keys of MasterDataWindows,
 * and checks both what the window shows and what tb_Remark holds afterwards. Each test builds its
 * own TestAppDir, so the table starts empty unless the test inserts rows. init resets the shared
 * SelectedRemark before each test so that no selection carries over. Tests that create
 * RecordedMessages end by asserting that no message box was raised, because these failures are
 * reported only in the status line.
 */
#include "MasterDataWindows.h"
#include "core/MyHelper.h"
#include "dataaccess/ADOHelper.h"
#include "masterdata/SelectedRecords.h"
#include "masterdata/ui/ufrmRemark.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace MasterDataWindows;

namespace {

// Every remark, newest first.
QStringList StoredRemarks()
{
    QStringList names;
    // If loading fails, value_or yields an empty list, so a read error looks like an empty table
    // and fails the comparisons.
    for (const NameRow &row : LoadNameRows("tb_Remark").value_or(QList<NameRow>()))
        names.append(row.Name);
    return names;
}

} // namespace

class TestFrmRemark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { SelectedRemark() = TRemark(); }

    void emptyTableShowsTheHeaderOnly()
    {
        TestAppDir app;
        TfrmRemark form;
        form.show();
        QCOMPARE(form.windowTitle(), QString("备注"));
        QCOMPARE(form.lblName->text(), QString("名称"));
        QCOMPARE(form.gbList->title(), QString("记录总数: 0"));
        QCOMPARE(form.sgList->model()->rowCount(), 0);
        QCOMPARE(form.sgList->model()->headerData(2, Qt::Horizontal).toString(), QString("备注"));
        QVERIFY(form.sgList->isColumnHidden(1));
        QCOMPARE(form.sgList->columnWidth(2), 700);
        QVERIFY(!form.btnUpdate->isEnabled() && !form.btnDelete->isEnabled());
    }

    void addsNewestFirstAndKeepsQuotes()
    {
        TestAppDir app;
        RecordedMessages messages;
        TfrmRemark form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The blanks around "  含早餐 " are trimmed on add; the stored list below holds only "含早餐".
        Retype(form.edtName, "  含早餐 ");
        QTest::mouseClick(form.btnAdd, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 增加成功！"));
        QCOMPARE(form.edtName->text(), QString());
        // Enter in the field adds as well.
        QTest::keyClicks(form.edtName, "O'Brien's 'late' check-out");
        QTest::keyClick(form.edtName, Qt::Key_Return);
        // The apostrophes come back unchanged, and the remark added second is listed first.
        QCOMPARE(StoredRemarks(), QStringList({"O'Brien's 'late' check-out", "含早餐"}));
        QCOMPARE(form.gbList->title(), QString("记录总数: 2"));
        // Column 0 holds a running number starting at 1, not the ID; the ID sits in hidden column
        // 1.
        QCOMPARE(Shown(form.sgList, 0, 0), QString("1"));
        QCOMPARE(Shown(form.sgList, 0, 2), QString("O'Brien's 'late' check-out"));
        QCOMPARE(Shown(form.sgList, 1, 2), QString("含早餐"));
        QCOMPARE(form.sgList->model()->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(form.sgList->model()->index(0, 2).data(Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignLeft | Qt::AlignVCenter));

        // A click loads the row's text into the field and enables modify and delete.
        ClickRow(form.sgList, 0);
        QCOMPARE(form.edtName->text(), QString("O'Brien's 'late' check-out"));
        QVERIFY(form.btnUpdate->isEnabled() && form.btnDelete->isEnabled());
        Retype(form.edtName, "O'Brien: late check-out");
        QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 修改成功！"));
        QCOMPARE(StoredRemarks(), QStringList({"O'Brien: late check-out", "含早餐"}));
        // After a successful modify the selection is dropped, so both buttons are disabled again.
        QVERIFY(!form.btnUpdate->isEnabled() && !form.btnDelete->isEnabled());

        // After the modify, row 1 is "含早餐"; deleting it leaves only the changed O'Brien remark.
        ClickRow(form.sgList, 1);
        QTest::mouseClick(form.btnDelete, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 删除成功！"));
        QCOMPARE(StoredRemarks(), QStringList({"O'Brien: late check-out"}));
        QCOMPARE(form.gbList->title(), QString("记录总数: 1"));
        QCOMPARE(form.edtName->text(), QString());
        QVERIFY(messages->Messages.isEmpty());
    }

    void clearThenModifyEmptiesTheRowLastClicked()
    {
        TestAppDir app;
        QVERIFY(InsertNameRecord("tb_Remark", QuotedStr("押金已退")));
        QVERIFY(InsertNameRecord("tb_Remark", QuotedStr("含早餐")));
        TfrmRemark form;
        form.show();
        // Row 1 is "押金已退": it was inserted first, so it is listed second.
        ClickRow(form.sgList, 1);
        // Clean empties the field but keeps the clicked row as the target, so modify stays
        // enabled.
        QTest::mouseClick(form.btnClean, Qt::LeftButton);
        QCOMPARE(form.edtName->text(), QString());
        QVERIFY(form.btnUpdate->isEnabled());
        QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 修改成功！"));
        // The modify writes the empty text into that row: "押金已退" becomes "", and because it is the
        // older row it is listed second.
        QCOMPARE(StoredRemarks(), QStringList({"含早餐", ""}));
    }

    void changingARemarkDeletedMeanwhileFails()
    {
        TestAppDir app;
        QVERIFY(InsertNameRecord("tb_Remark", QuotedStr("含早餐")));
        RecordedMessages messages;
        TfrmRemark form;
        form.show();
        ClickRow(form.sgList, 0);
        // The row disappears from the table while the window still lists it and still holds it as
        // the selection.
        QVERIFY(ExecDelete(" delete from tb_Remark "));
        QTest::mouseClick(form.btnUpdate, Qt::LeftButton);
        // Both the modify and the delete find no row; each reports failure in the status line
        // only.
        QCOMPARE(form.lblMsg->text(), QString("提示: 修改失败！"));
        QTest::mouseClick(form.btnDelete, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 删除失败！"));
        // The list and the field stay as the operator left them.
        QCOMPARE(form.gbList->title(), QString("记录总数: 1"));
        QCOMPARE(form.edtName->text(), QString("含早餐"));
        QVERIFY(messages->Messages.isEmpty());
    }
};

QTEST_MAIN(TestFrmRemark)
#include "tst_frmremark.moc"
