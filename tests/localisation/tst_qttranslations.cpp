// Qt's own texts follow the interface language: the file dialogs, the edit menu of a text
// box, the calendar, the print preview.
#include "localisation/QtTranslations.h"

#include <QCalendarWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QTest>

#include <memory>

class TestQtTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once after all tests; translators are process-wide, so Chinese is put back as the
    // built-in state.
    void cleanupTestCase() { InstallQtTranslations(QStringLiteral("简体中文")); }

    void qtTextsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lookIn");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("january");
        // Chinese texts carry the mnemonic in brackets after the word, as in "撤消(&U)".
        QTest::newRow("built-in Chinese") << "简体中文"
                                          << "查找范围："
                                          << "撤消(&U)"
                                          << "一月";
        QTest::newRow("English") << "English"
                                 << "Look in:"
                                 << "&Undo"
                                 << "January";
        // Back again: the Chinese translation is not left behind in English.
        QTest::newRow("English after Chinese") << "English"
                                               << "Look in:"
                                               << "&Undo"
                                               << "January";
    }

    void qtTextsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, lookIn);
        QFETCH(QString, undo);
        QFETCH(QString, january);
        // Only for the last row: Chinese is installed first, so installing English must also
        // remove the Chinese translators.
        if (QTest::currentDataTag() == QLatin1String("English after Chinese"))
            InstallQtTranslations(QStringLiteral("简体中文"));
        InstallQtTranslations(language);

        QFileDialog dialog;
        // Only Qt's own dialog builds the widgets, including the QLabel named lookInLabel; a
        // native dialog has no such child.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), lookIn);

        QLineEdit edit;
        // createStandardContextMenu hands the new menu to the caller, so the unique_ptr deletes
        // it.
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        // Checked before first(), which needs at least one action.
        QVERIFY(!menu->actions().isEmpty());
        // The entry's text carries its shortcut after a tab.
        QCOMPARE(menu->actions().first()->text().section('\t', 0, 0), undo);

        QCalendarWidget calendar;
        // Month 1 is January; the calendar uses the locale Qt's translation install leaves as
        // default.
        QCOMPARE(calendar.locale().standaloneMonthName(1), january);
    }

    void chineseTranslatesTheDialogs()
    {
        // Returns false when Qt's Chinese translation files cannot be loaded, giving the package
        // hint instead of failing on the texts below.
        QVERIFY2(InstallQtTranslations(QStringLiteral("简体中文")),
                 "Qt's Chinese translations are missing (package qt6-translations-l10n)");
        // Three separate Qt contexts are checked: the print preview, the file dialog and the
        // platform theme's button texts.
        QCOMPARE(QCoreApplication::translate("QPrintPreviewDialog", "Print Preview"), QString("打印预览"));
        QVERIFY(QCoreApplication::translate("QFileDialog", "File &name:") != QString("File &name:"));
        QVERIFY(QCoreApplication::translate("QPlatformTheme", "Save") != QString("Save"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "tst_qttranslations.moc"
