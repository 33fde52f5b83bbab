/*
 * Drives the receipt-number settings window through its widgets and checks what it shows, saves
 * and signals. Each test starts from a fresh TestAppDir. The first seeds the config file with a
 * custom prefix, the date-prefix flag and a begin number, then checks the checkboxes and the
 * preview label built from them. The second edits, saves, reads the keys back and counts
 * NumberSettingsSaved. The third runs only with a test server and checks that the begin number is
 * read from and written to the server's tb_Counter row, while the prefix stays in the local
 * config.
 */
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "receipts/ui/ufrmReceiptNO.h"
#include "support/TestBackend.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

class TestFrmReceiptNO : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showsTheStoredSettingsAndPreviews()
    {
        TestAppDir app(TestAppDir::Empty);
        IniWriteString("Main", "ReceiptNOPreCustom", "A", ConfigFile);
        // "-1" is the stored form of a checked date box: the second test clicks the box on, saves,
        // and reads back the same "-1".
        IniWriteString("Main", "ReceiptNOPreDate", "-1", ConfigFile);
        IniWriteString("Main", "ReceiptNOBeginNum", "0000012", ConfigFile);
        TfrmReceiptNO form;
        form.show();
        // The date part is computed at run time as yyMMdd. For example, 30 March 2017 gives
        // "170330", so the expected preview would be "A1703300000012".
        const QString today = QDate::currentDate().toString("yyMMdd");
        QVERIFY(form.chkPreCustom->isChecked());
        QVERIFY(form.chkPreDate->isChecked());
        QCOMPARE(form.edtPreDate->text(), today);
        // The preview is the custom prefix, the date and the begin number joined with no
        // separator.
        QCOMPARE(form.lblPreview->text(), "A" + today + "0000012");

        // Unchecking the date box disables its edit and drops the date from the preview, leaving
        // prefix plus number.
        form.chkPreDate->click();
        QVERIFY(!form.edtPreDate->isEnabled());
        QCOMPARE(form.lblPreview->text(), QString("A0000012"));
        form.edtBeginNum->clear();
        // Typed keys reach the begin-number edit one by one; the letter and the minus are refused,
        // so "12x-3" becomes "123".
        QTest::keyClicks(form.edtBeginNum, "12x-3");
        QCOMPARE(form.edtBeginNum->text(), QString("123"));
        QCOMPARE(form.lblPreview->text(), QString("A123"));
    }

    void savesAndTellsTheMainWindow()
    {
        TestAppDir app(TestAppDir::Empty);
        TfrmReceiptNO form;
        form.show();
        QVERIFY(!form.chkPreCustom->isChecked());
        form.chkPreCustom->click();
        // A prefix of blanks only, which the save must trim to empty (checked below).
        form.edtPreCustom->setText("   ");
        form.chkPreDate->click();
        form.edtBeginNum->setText("0042");
        // The spy is made just before the click, so only the save's emission is counted.
        QSignalSpy saved(&form, &TfrmReceiptNO::NumberSettingsSaved);
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(form.lblMsg->text(), QString("提示: 保存成功！"));
        // The "x" fallback differs from the expected empty text, so the empty result comes from
        // the stored value.
        QCOMPARE(IniReadString("Main", "ReceiptNOPreCustom", "x", ConfigFile), QString());
        QCOMPARE(IniReadString("Main", "ReceiptNOPreDate", "", ConfigFile), QString("-1"));
        QCOMPARE(IniReadString("Main", "ReceiptNOBeginNum", "", ConfigFile), QString("0042"));

        // An all-blank prefix is stored empty, so the box comes back unchecked.
        form.hide();
        // Showing again re-reads the saved settings, which is why the box reflects the empty
        // prefix.
        form.show();
        QVERIFY(!form.chkPreCustom->isChecked());
        // The window is made active and waited for so the Escape key event reaches the form
        // through its edit.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(form.edtBeginNum, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    // Desks sharing a server edit the one running number there; the prefixes stay the desk's.
    void onAServerTheWindowEditsTheSharedNumber()
    {
        // Skips the test when no test server is configured.
        QSKIP_WITHOUT_TEST_SERVER();
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        TestBackend server(true);
        QVERIFY2(server.IsValid(), qPrintable(server.Error()));
        // Seeds the shared counter row so the window has a known server value to show.
        QVERIFY(ExecSql("update tb_Counter set Value = '0000500' where Name = 'ReceiptNOBeginNum'"));
        TfrmReceiptNO form;
        form.show();
        QCOMPARE(form.edtBeginNum->text(), QString("0000500"));
        form.chkPreCustom->click();
        form.edtPreCustom->setText("东");
        form.edtBeginNum->setText("0000900");
        QTest::mouseClick(form.btnSave, Qt::LeftButton);
        QCOMPARE(form.lblMsg->text(), QString("提示: 保存成功！"));
        QSqlQuery counter;
        QVERIFY(GetQuery(counter, "select Value from tb_Counter where Name = 'ReceiptNOBeginNum'"));
        QVERIFY(counter.next());
        QCOMPARE(counter.value(0).toString(), QString("0000900"));
        // The local config keeps its begin number; on a server the save writes only the tb_Counter
        // row.
        QCOMPARE(IniReadString("Main", "ReceiptNOBeginNum", "", ConfigFile), QString("0000001"));
        QCOMPARE(IniReadString("Main", "ReceiptNOPreCustom", "", ConfigFile), QString("东"));
    }
};

// QTEST_MAIN creates a full QApplication, which these widget tests need; the other test files here
// use the GUI-less variant.
QTEST_MAIN(TestFrmReceiptNO)
#include "tst_frmreceiptno.moc"
