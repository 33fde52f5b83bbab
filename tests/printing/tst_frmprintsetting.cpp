/*
 * Drives the print settings window through its widgets and checks what it shows and what it
 * stores. Each slot builds a TestAppDir before any form, so the form reads and writes that
 * folder's settings. Basic information (logo, QR code, title, bottom remark) is saved with
 * btnSaveBase and read back through LoadPrintSetting. The copy settings are saved with btnSaveLian
 * into Config.ini and read back with IniReadString and ReadPrintOptions. Outcomes are read from
 * the caption, and opening a second TfrmPrintSetting checks what loads back; SetPictureChooser
 * replaces the file dialog with a lambda.
 */
#include "core/IniHelper.h"
#include "core/StatusLine.h"
#include "dataaccess/ADOHelper.h"
#include "printing/PrintOptions.h"
#include "printing/PrintSettings.h"
#include "printing/ui/PicturePreview.h"
#include "printing/ui/ufrmPrintSetting.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {
// True only when the caption is the outcome text followed by one blank and an hh:mm:ss time, which
// is stripped so the check does not depend on the clock: "打印设置 提示: 保存成功 09:30:05" matches that
// outcome, while the bare "打印设置" matches nothing because it has no time.
bool CaptionIs(const QWidget &form, const QString &outcome)
{
    static const QRegularExpression time(QStringLiteral("^(.*) \\d\\d:\\d\\d:\\d\\d$"));
    const QRegularExpressionMatch match = time.match(form.windowTitle());
    return match.hasMatch() && match.captured(1) == outcome;
}

// Writes a solid dark green PNG of the given size into the test folder and returns its path, or an
// empty string when saving fails, which callers check with isEmpty.
QString SavePicture(const TestAppDir &app, const QString &name, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    const QString path = app.FilePath(name);
    return image.save(path, "PNG") ? path : QString();
}
} // namespace

// In each slot the TestAppDir is declared before the forms, so it is destroyed after them and
// outlives everything they read or write.
class TestFrmPrintSetting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensWithTheDefaultsOnTheCopiesTab()
    {
        TestAppDir app;
        TfrmPrintSetting form;
        // With nothing saved in a fresh folder, these are the window's own defaults: one label per
        // sheet, one copy, the three label texts, and only the first label's edit enabled.
        QCOMPARE(form.windowTitle(), QString("打印设置"));
        QCOMPARE(form.spgcntrl1->currentWidget(), form.stbsht2);
        QVERIFY(form.rbtnOnePaperOneLian->isChecked());
        QCOMPARE(form.edtPrintCopies->text(), QString("1"));
        QCOMPARE(form.edtLian1->text(), QString("①存根联"));
        QCOMPARE(form.edtLian2->text(), QString("②客户联"));
        QCOMPARE(form.edtLian3->text(), QString("③财务联"));
        QVERIFY(form.edtLian1->isEnabled());
        QVERIFY(!form.edtLian2->isEnabled());
        QVERIFY(!form.edtLian3->isEnabled());
        QCOMPARE(form.edtOffsetX->value(), 0.0);
        QCOMPARE(form.edtRecepitTitle->text(), QString("收 款 收 据"));

        // The form is shown first so that the mouse clicks reach it; after the clicks the first
        // label's edit is still enabled, and ticking the third enables its edit.
        form.show();
        QTest::mouseClick(form.chkLian1, Qt::LeftButton);
        QVERIFY(form.chkLian1->isChecked());
        QVERIFY(form.edtLian1->isEnabled());
        QTest::mouseClick(form.chkLian3, Qt::LeftButton);
        QVERIFY(form.edtLian3->isEnabled());

        // Keys typed into the copies edit are filtered: of "2a-3 " only the digits are kept,
        // giving "23", so letters, minus signs and blanks are refused.
        form.edtPrintCopies->clear();
        QTest::keyClicks(form.edtPrintCopies, "2a-3 ");
        QCOMPARE(form.edtPrintCopies->text(), QString("23"));
    }

    void basicInformationSurvivesANewWindow()
    {
        TestAppDir app;
        {
            // The inner block destroys the form before anything is read back, so the checks see
            // what reached storage, not what the widgets still hold.
            TfrmPrintSetting form;
            // The inputs carry outer blanks, quotes and an inner space: saving trims the outer
            // blanks and keeps the quotes and inner spaces.
            form.edtLogo->setText("  /srv/pictures/logo.png ");
            form.edtQRCode->setText("/srv/pictures/o'neil qr.png");
            form.edtRecepitTitle->setText("Bamboo's 收 款 收 据");
            // Leading and trailing blank lines and blanks are dropped on save, while the empty
            // line between the two text lines is kept.
            form.mmBottomRemark->setPlainText("\n  地址：竹林路 8 号\n\n电话：0571-1234567  \n");
            QTest::mouseClick(form.btnSaveBase, Qt::LeftButton);
            QVERIFY2(CaptionIs(form, "打印设置 提示: 保存成功"), qPrintable(form.windowTitle()));
        }
        const std::optional<TPrintSetting> stored = LoadPrintSetting();
        QVERIFY(stored.has_value());
        QCOMPARE(stored->Logo, QString("/srv/pictures/logo.png"));
        QCOMPARE(stored->QRCode, QString("/srv/pictures/o'neil qr.png"));
        QCOMPARE(stored->ReceiptTitle, QString("Bamboo's 收 款 收 据"));
        QCOMPARE(stored->BottomRemark, QString("地址：竹林路 8 号\n\n电话：0571-1234567"));

        TfrmPrintSetting again;
        QCOMPARE(again.edtLogo->text(), QString("/srv/pictures/logo.png"));
        QCOMPARE(again.edtQRCode->text(), QString("/srv/pictures/o'neil qr.png"));
        QCOMPARE(again.edtRecepitTitle->text(), QString("Bamboo's 收 款 收 据"));
        QCOMPARE(again.mmBottomRemark->toPlainText(), QString("地址：竹林路 8 号\n\n电话：0571-1234567"));
    }

    void savingWithoutTheSettingsRowFails()
    {
        TestAppDir app;
        // RecordedMessages collects messages while it lives; the empty list at the end shows the
        // failure is reported only through the caption.
        RecordedMessages messages;
        // With the tb_PrintSetting rows deleted, the save must report failure, and
        // LoadPrintSetting must still find no setting.
        QVERIFY(ExecSql("delete from tb_PrintSetting"));
        TfrmPrintSetting form;
        form.edtRecepitTitle->setText("新标题");
        QTest::mouseClick(form.btnSaveBase, Qt::LeftButton);
        QVERIFY2(CaptionIs(form, "打印设置 提示: 保存失败"), qPrintable(form.windowTitle()));
        QVERIFY(!LoadPrintSetting().has_value());

        // The caption goes back by itself.
        for (int tick = 0; tick < StatusLine::CountdownStart; ++tick)
            form.tmrAutoHideMsg->Tick();
        // After StatusLine::CountdownStart calls to Tick the plain title is back; ticking by hand
        // avoids waiting on a real timer.
        QCOMPARE(form.windowTitle(), QString("打印设置"));
        QVERIFY(messages->Messages.isEmpty());
    }

    void copySettingsSurviveANewWindow()
    {
        TestAppDir app(TestAppDir::Empty);
        {
            TfrmPrintSetting form;
            form.show();
            // click() toggles the controls as a user would. chkLian2 is clicked twice, the second
            // time with the mouse, so its edit ends disabled while its text "客户" is still saved.
            form.rbtnOnePaperMuitiLian->click();
            form.edtPrintCopies->setText("2");
            form.chkLian2->click();
            form.chkLian3->click();
            form.edtLian2->setText("客户");
            form.edtLian3->setText("财务");
            QTest::mouseClick(form.chkLian2, Qt::LeftButton);
            QVERIFY(!form.edtLian2->isEnabled());
            form.edtOffsetX->setValue(-2.5);
            form.edtOffsetY->setValue(1.3);
            QTest::mouseClick(form.btnSaveLian, Qt::LeftButton);
            QVERIFY2(CaptionIs(form, "打印设置 提示: 保存成功"), qPrintable(form.windowTitle()));
        }
        // A label's text is stored even when its switch is off, and the offset is stored as the
        // text "-2.5".
        QCOMPARE(IniReadString("Main", "Lian2", "", ConfigFile), QString("客户"));
        QCOMPARE(IniReadString("Main", "PrintOffsetX", "", ConfigFile), QString("-2.5"));
        // ReadPrintOptions is what printing reads, so this ties the window's keys to printing;
        // Lian1 was never edited and comes back as the window's default.
        const PrintOptions printing = ReadPrintOptions();
        QVERIFY(!printing.isOnePaperOneLian);
        QCOMPARE(printing.PrintCopies, 2);
        QVERIFY(!printing.isLian2);
        QVERIFY(printing.isLian3);
        QCOMPARE(printing.Lian1, QString("①存根联"));
        QCOMPARE(printing.Lian3, QString("财务"));
        QCOMPARE(printing.PrintOffsetX, -2.5);
        QCOMPARE(printing.PrintOffsetY, 1.3);

        // The reopened window restores mode, copies, switches, texts and offsets; each label edit
        // is enabled only while its box is ticked.
        TfrmPrintSetting again;
        QVERIFY(again.rbtnOnePaperMuitiLian->isChecked());
        QVERIFY(!again.rbtnOnePaperOneLian->isChecked());
        QCOMPARE(again.edtPrintCopies->text(), QString("2"));
        QVERIFY(!again.chkLian2->isChecked());
        QVERIFY(!again.edtLian2->isEnabled());
        QCOMPARE(again.edtLian2->text(), QString("客户"));
        QVERIFY(again.edtLian3->isEnabled());
        QCOMPARE(again.edtOffsetX->value(), -2.5);
        QCOMPARE(again.edtOffsetY->value(), 1.3);
    }

    void copySettingsThatCannotBeWrittenAreNotReportedSaved()
    {
        TestAppDir app(TestAppDir::Empty);
        // A directory created at the Config.ini path makes writing that file fail, so btnSaveLian
        // must report failure rather than success.
        QVERIFY(QDir().mkpath(app.FilePath("Data/Config.ini")));
        TfrmPrintSetting form;
        QTest::mouseClick(form.btnSaveLian, Qt::LeftButton);
        QVERIFY2(CaptionIs(form, "打印设置 提示: 保存失败"), qPrintable(form.windowTitle()));
    }

    void offsetsStayWithinTheSheet()
    {
        TestAppDir app(TestAppDir::Empty);
        TfrmPrintSetting form;
        // 80 mm is stored as "50", and -1.26 is kept to tenths as "-1.3".
        form.edtOffsetX->setValue(80.0);
        form.edtOffsetY->setValue(-1.26);
        QTest::mouseClick(form.btnSaveLian, Qt::LeftButton);
        QCOMPARE(IniReadString("Main", "PrintOffsetX", "", ConfigFile), QString("50"));
        QCOMPARE(IniReadString("Main", "PrintOffsetY", "", ConfigFile), QString("-1.3"));
    }

    void chosenPictureKeepsItsQuotes()
    {
        TestAppDir app;
        // The apostrophes in the file name must reach the edit, the saved setting and the reloaded
        // preview unchanged.
        const QString logo = SavePicture(app, "O'Brien's logo.png", QSize(300, 100));
        QVERIFY(!logo.isEmpty());
        // The chooser's replies are the picture path and then an empty string, which the form
        // treats as cancelling; startedAt records the path each call was given.
        QStringList answers{logo, QString()};
        QStringList startedAt;
        TfrmPrintSetting form;
        form.SetPictureChooser([&](QWidget *, const QString &current) {
            startedAt.append(current);
            return answers.takeFirst();
        });
        form.show();
        QVERIFY(form.imgLogo->Picture().isNull());

        // Clicking imgSelectLogo puts the returned path in the edit and loads the 300×100 picture
        // into the preview, which was empty before.
        QTest::mouseClick(form.imgSelectLogo, Qt::LeftButton);
        QCOMPARE(form.edtLogo->text(), logo);
        QCOMPARE(form.imgLogo->Picture().size(), QSize(300, 100));

        // Cancelling puts the chosen path back over a typed one.
        form.edtLogo->setText("/typed/elsewhere.png");
        // Clicking the preview also opens the chooser; the second call is given the chosen path,
        // not the typed one, as startedAt shows.
        QTest::mouseClick(form.imgLogo, Qt::LeftButton);
        QCOMPARE(form.edtLogo->text(), logo);
        QCOMPARE(startedAt, QStringList({QString(), logo}));
        QVERIFY(form.edtQRCode->text().isEmpty());

        QTest::mouseClick(form.btnSaveBase, Qt::LeftButton);
        QCOMPARE(LoadPrintSetting()->Logo, logo);
        // A new window loads the saved logo into its preview; no QR code was chosen or saved, so
        // that preview stays empty.
        TfrmPrintSetting again;
        QCOMPARE(again.imgLogo->Picture().size(), QSize(300, 100));
        QVERIFY(again.imgQRCode->Picture().isNull());
    }

    void cancellingWithNothingChosenKeepsTheEdit()
    {
        TestAppDir app;
        TfrmPrintSetting form;
        // The chooser always returns empty, and with no earlier choice to restore, the typed QR
        // path is left as it was.
        form.SetPictureChooser([](QWidget *, const QString &) { return QString(); });
        form.edtQRCode->setText("/typed/qr.png");
        QTest::mouseClick(form.imgSelectQRCode, Qt::LeftButton);
        QCOMPARE(form.edtQRCode->text(), QString("/typed/qr.png"));
    }

    void escapeCloses()
    {
        TestAppDir app;
        TfrmPrintSetting form;
        form.show();
        // The form must be the active window for the key to reach it; focus sits in the multi-line
        // remark edit on the first tab when Escape is pressed.
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.spgcntrl1->setCurrentWidget(form.stbsht1);
        form.mmBottomRemark->setFocus();
        QTest::keyClick(form.mmBottomRemark, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }
};

QTEST_MAIN(TestFrmPrintSetting)
#include "tst_frmprintsetting.moc"
