// The custom text editor: every change goes into the current language file at once.
#include "core/IniHelper.h"
#include "core/ui/Mnemonics.h"
#include "localisation/LanguageHelper.h"
#include "localisation/TranslationTableModel.h"
#include "localisation/ui/ufrmTranslate.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {
// Replaces the whole file with an [Other] section ahead of [Translations], so a window that reads
// the wrong section shows the stray "保存=x" row; the translations bytes are appended as given, one
// "key=value" per line.
void WriteLanguage(const QString &name, const QByteArray &translations)
{
    QFile file(LanguageFilePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Other]\n保存=x\n[Translations]\n" + translations);
}

QString Stored(const QString &key)
{
    return IniReadString("Translations", key, "<none>", LanguageFilePath("简体中文"));
}

// The three display texts of a row, in order: running number, default text, custom text.
QStringList Row(const TfrmTranslate &window, int row)
{
    QStringList cells;
    for (int column = 0; column < 3; ++column)
        cells << window.sgModel->index(row, column).data().toString();
    return cells;
}

// A cell with no foreground role gives a default QBrush whose colour is not red, so such a cell
// counts as not red.
bool Red(const TfrmTranslate &window, int row, int column)
{
    return window.sgModel->index(row, column).data(Qt::ForegroundRole).value<QBrush>().color()
           == QColor(Qt::red);
}

// As a mouse does it: the press selects the cell the double-click then acts on.
void DoubleClick(QWidget *viewport, const QPoint &where)
{
    QTest::mouseClick(viewport, Qt::LeftButton, {}, where);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, where);
}

void DoubleClick(QTableView *grid, int row, int column)
{
    // Aims at the centre of the cell's visual rect in viewport coordinates; a cell scrolled out of
    // view lies outside the viewport, so callers must scroll to it first.
    DoubleClick(grid->viewport(), grid->visualRect(grid->model()->index(row, column)).center());
}
} // namespace

class TestFrmTranslate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and resets the process-wide language, so a test that switches
    // to English does not leak into the next.
    void init() { SetCurrentLanguageName("简体中文"); }

    // The window speaks the desk's language; the list holds the file Config.ini names.
    void listsTheConfiguredLanguageInTheWindowsOwnLanguage()
    {
        TestAppDir app(TestAppDir::Empty);
        // "退出=退出=离开" checks that only the first '=' splits: row 2 shows key "退出" and value
        // "退出=离开". "删除=Delete" makes row 1 differ from its default.
        WriteLanguage("简体中文", "保存=保存\n删除=Delete\n退出=退出=离开\n关闭=关闭\n");
        WriteLanguage("English", "自定义文字=Custom texts\n刷新数据=Reload\n默认文字=Default text\n"
                                 "1、双击【默认文字】列的文本时，可恢复默认文字=Line one\n");
        // Only the window's own texts switch to English; with no Config.ini the rows still come
        // from 简体中文.ini, the default name for an empty configuration.
        SetCurrentLanguageName("English");
        TfrmTranslate window;
        QCOMPARE(window.windowTitle(), QString("Custom texts"));
        QCOMPARE(WithoutMnemonic(window.btnRefresh->text()), QString("Reload"));
        QVERIFY(!MnemonicOf(window.btnRefresh->text()).isNull());
        QCOMPARE(window.sgModel->headerData(1, Qt::Horizontal).toString(), QString("Default text"));
        QCOMPARE(window.sgModel->headerData(2, Qt::Horizontal).toString(), QString("Custom texts"));
        QCOMPARE(window.sg->accessibleName(), QString("Custom texts"));
        // A line without a translation keeps its built-in text.
        QCOMPARE(window.lbl1->text(), QString("Line one\r\n2、当【默认文字】和【自定义文字】不相同时显示红色字体\r\n"));
        // One row per key of the Chinese file, in file order, numbered from 1.
        QCOMPARE(window.sgModel->rowCount(), 4);
        QCOMPARE(Row(window, 0), QStringList({"1", "保存", "保存"}));
        QCOMPARE(Row(window, 2), QStringList({"3", "退出", "退出=离开"}));
        QCOMPARE(window.sg->columnWidth(0), 60);
        QCOMPARE(window.sg->verticalHeader()->defaultSectionSize(), 25);
        // The number column is never red, even on a row whose texts differ.
        QVERIFY(!Red(window, 0, 1) && Red(window, 1, 1) && Red(window, 1, 2) && !Red(window, 1, 0));
        // Only the custom text column is editable; a double-click on the default text restores
        // instead of opening an editor.
        QVERIFY(!(window.sgModel->flags(window.sgModel->index(0, 1)) & Qt::ItemIsEditable));
        QVERIFY(window.sgModel->flags(window.sgModel->index(0, 2)) & Qt::ItemIsEditable);
    }

    // A row is red only where the operator's text differs from what the language itself
    // ships; the restore puts that text back, not the Chinese built-in one.
    void marksOnlyTheOperatorsOwnTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shipped");
        QTest::newRow("Chinese") << "简体中文" << "保存";
        QTest::newRow("English") << "English" << "Save";
    }

    void marksOnlyTheOperatorsOwnTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, shipped);
        // The shipped files are used, and the language is set both in Config.ini and in the
        // running process, so the rows and the window agree.
        TestAppDir app(TestAppDir::WithShippedFiles);
        QVERIFY(IniWriteString("Main", "CurrentLanguage", language, ConfigFile));
        SetCurrentLanguageName(language);
        TfrmTranslate window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Over 100 rows guards against the red check below passing on an empty or wrong file.
        QVERIFY(window.sgModel->rowCount() > 100);
        for (int row = 0; row < window.sgModel->rowCount(); ++row)
            QVERIFY2(!Red(window, row, 2), qPrintable(Row(window, row).join(" | ")));

        // Finds the row keyed 保存, which the shipped files contain.
        int save = 0;
        while (window.sgModel->Key(save) != "保存")
            ++save;
        // Writing through the model takes the same path as a finished edit, without opening an
        // editor.
        QVERIFY(window.sgModel->setData(window.sgModel->index(save, 2), QString("存盘")));
        QVERIFY(Red(window, save, 1) && Red(window, save, 2));
        // Without the scroll the row may lie below the visible area and the double-click would
        // land on nothing.
        window.sg->scrollTo(window.sgModel->index(save, 1));
        DoubleClick(window.sg, save, 1);
        // For English the restored text is "Save", the file's own shipped value, not the key.
        QCOMPARE(Row(window, save).at(2), shipped);
        QCOMPARE(IniReadString("Translations", "保存", "<none>", LanguageFilePath(language)), shipped);
        QVERIFY(!Red(window, save, 2));
    }

    void editsAreWrittenAtOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("red");
        // Any difference from the default is red, including an empty text and a change of letter
        // case only; typing the default again clears the red.
        QTest::newRow("another text") << "存盘" << true;
        QTest::newRow("cleared") << "" << true;
        QTest::newRow("only the letter case") << "Save" << true;
        QTest::newRow("the same again") << "保存" << false;
    }

    void editsAreWrittenAtOnce()
    {
        QFETCH(QString, typed);
        QFETCH(bool, red);
        TestAppDir app(TestAppDir::Empty);
        WriteLanguage("简体中文", "save=save\n保存=保存\n");
        TfrmTranslate window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Row 0 has the key "save", used only for the "Save" case so that only the letter case
        // differs; all other cases edit row 1, 保存.
        const int row = typed == "Save" ? 0 : 1;
        const QString key = row == 0 ? "save" : "保存";
        window.sg->setCurrentIndex(window.sgModel->index(row, 2));
        // edit() opens the delegate's QLineEdit as a child of the view, which findChild then
        // reaches.
        window.sg->edit(window.sgModel->index(row, 2));
        auto *editor = window.sg->findChild<QLineEdit *>();
        QVERIFY(editor != nullptr);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);

        QTRY_COMPARE(Stored(key), typed); // the editor commits from the event loop
        QCOMPARE(Row(window, row).at(2), typed);
        QCOMPARE(Red(window, row, 1), red);
        QCOMPARE(Red(window, row, 2), red);
    }

    void doubleClickRestoresTheDefault_data()
    {
        QTest::addColumn<int>("column");
        QTest::newRow("number") << 0;
        QTest::newRow("default text") << 1;
    }

    void doubleClickRestoresTheDefault()
    {
        QFETCH(int, column);
        TestAppDir app(TestAppDir::Empty);
        // Both rows are customised; only the clicked row 1 may change, which the checks on 保存
        // confirm.
        WriteLanguage("简体中文", "保存=存盘\n删除=去掉\n");
        TfrmTranslate window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DoubleClick(window.sg, 1, column);
        QCOMPARE(Row(window, 1), QStringList({"2", "删除", "删除"}));
        QCOMPARE(Stored("删除"), QString("删除"));
        QCOMPARE(Stored("保存"), QString("存盘"));
        QVERIFY(!Red(window, 1, 1));

        // The header row is no data row.
        DoubleClick(window.sg->horizontalHeader()->viewport(),
                    QPoint(window.sg->columnViewportPosition(1) + 5, 5));
        // After the header double-click at column 1, row 0 keeps its custom text in both the file
        // and the grid.
        QCOMPARE(Stored("保存"), QString("存盘"));
        QCOMPARE(Row(window, 0), QStringList({"1", "保存", "存盘"}));
    }

    void refreshFollowsTheLanguageChosenSince()
    {
        TestAppDir app(TestAppDir::Empty);
        WriteLanguage("简体中文", "保存=保存\n");
        WriteLanguage("English", "保存=Save\n删除=Delete\n");
        TfrmTranslate window;
        // The table is filled at construction from the Chinese file: one row.
        QCOMPARE(window.sgModel->rowCount(), 1);
        // Config.ini changes after the window exists, as when the language is switched while the
        // editor is open.
        QVERIFY(IniWriteString("Main", "CurrentLanguage", "English", ConfigFile));
        window.show();
        QCOMPARE(window.sgModel->rowCount(), 1); // showing again does not reload
        // Refresh rereads Config.ini and loads English.ini, whose second key is 删除 → Delete.
        QTest::mouseClick(window.btnRefresh, Qt::LeftButton);
        QCOMPARE(Row(window, 1), QStringList({"2", "删除", "Delete"}));

        // A language with no file leaves the table empty after a refresh, rather than keeping the
        // previous rows.
        QVERIFY(IniWriteString("Main", "CurrentLanguage", "没有这个语言", ConfigFile));
        QTest::mouseClick(window.btnRefresh, Qt::LeftButton);
        QCOMPARE(window.sgModel->rowCount(), 0);
    }

    void escapeHides()
    {
        TestAppDir app(TestAppDir::Empty);
        TfrmTranslate window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Escape sent to the grid while no cell is being edited hides the window; the object
        // itself stays alive.
        QTest::keyClick(window.sg, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(TestFrmTranslate)
#include "tst_frmtranslate.moc"
