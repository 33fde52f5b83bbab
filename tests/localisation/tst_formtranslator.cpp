/*
 * Checks that translating a form replaces the Chinese built-in texts with those of a language
 * file, for each kind of text a window carries: title, menus and actions, labels, buttons, tool
 * tips, check and radio boxes, table headers, tabs, group titles and a "caption" property. Texts
 * the operator types, such as line edits and combo items, must stay as they are. Each test makes
 * an empty app folder, writes its language files as a [Translations] section of source=translation
 * lines, selects a language with SetCurrentLanguageName, builds a window with MakeWindow and calls
 * TranslateForm on it. cleanup selects the starting language name again, so no test's choice
 * reaches the next.
 */
#include "core/StringGridModel.h"
#include "core/ui/Mnemonics.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// A small window with one widget of every kind that takes part in translation, each
// carrying its built-in Chinese text.
std::unique_ptr<QMainWindow> MakeWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle("备注管理");

    QMenu *fileMenu = window->menuBar()->addMenu("文件");
    fileMenu->setObjectName("mniFile");
    fileMenu->addAction("退出")->setObjectName("mniExit");
    QMenu *languageMenu = fileMenu->addMenu("切换语言");
    languageMenu->setObjectName("mniLanguage");
    // The language entries are made at run time, before the window is translated.
    auto *runtime = new QAction("简体中文", window.get());
    runtime->setObjectName("mniRuntime");
    languageMenu->addAction(runtime);
    auto *popup = new QMenu(window.get());
    popup->setObjectName("pmList");
    popup->addAction("刷新")->setObjectName("mniRefresh");

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *label = new QLabel("名称");
    label->setObjectName("lblName");
    // Holds markup; the test expects it to stay untranslated even though its inner text has a
    // translation.
    auto *richLabel = new QLabel("<b>名称</b>");
    richLabel->setObjectName("lblRich");
    auto *button = new QPushButton("保存");
    button->setObjectName("btnSave");
    button->setToolTip("保存备注");
    auto *check = new QCheckBox("押金");
    check->setObjectName("chkDeposit");
    // The same tool tip as the button's, yet only the button's must be translated.
    check->setToolTip("保存备注");
    auto *radio = new QRadioButton("名称");
    radio->setObjectName("rbtnName");
    // A line edit's text and a combo box's items are the operator's data, and both must stay as
    // they are.
    auto *edit = new QLineEdit("保存");
    edit->setObjectName("edtName");
    auto *combo = new QComboBox;
    combo->setObjectName("cbbName");
    combo->addItem("保存");

    // The third header has no entry in the file and must stay "Unknown". The view shows the grid
    // through a sort proxy, so headers are read through that proxy.
    auto *grid = new StringGridModel({"序号", "名称", "Unknown"}, window.get());
    auto *view = new QTableView;
    view->setObjectName("sgList");
    view->setModel(NewSortProxy(grid, view));
    auto *plain = new QStandardItemModel(0, 2, window.get());
    // Header 1 must read "2", the number a QStandardItemModel gives an unlabelled column.
    plain->setHorizontalHeaderLabels({"名称"}); // the second column has no label of its own
    auto *plainView = new QTableView;
    plainView->setObjectName("sgPlain");
    plainView->setModel(plain);

    auto *tabs = new QTabWidget;
    tabs->setObjectName("pcMain");
    tabs->addTab(new QWidget, "收据");
    tabs->addTab(new QWidget, "名称");
    auto *group = new QGroupBox("列表");
    group->setObjectName("gbList");
    auto *panel = new QWidget;
    panel->setObjectName("pnlTop");
    panel->setProperty("caption", QString("提示"));

    for (QWidget *widget :
         {static_cast<QWidget *>(label), static_cast<QWidget *>(richLabel), static_cast<QWidget *>(button),
          static_cast<QWidget *>(check), static_cast<QWidget *>(radio), static_cast<QWidget *>(edit),
          static_cast<QWidget *>(combo), static_cast<QWidget *>(view), static_cast<QWidget *>(plainView),
          static_cast<QWidget *>(tabs), static_cast<QWidget *>(group), static_cast<QWidget *>(panel)})
        layout->addWidget(widget);
    window->setCentralWidget(central);
    return window;
}

} // namespace

class TestFormTranslator : public QObject
{
    Q_OBJECT

private:
    // A failing QVERIFY here only returns from the helper, but it still marks the test as failed.
    static void WriteLanguage(const TestAppDir &app, const QString &name, const QByteArray &translations)
    {
        QFile file(app.FilePath("Data/Language/" + name + ".ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Translations]\n" + translations);
    }

    static QString HeaderText(QTableView *view, int column)
    {
        return view->model()->headerData(column, Qt::Horizontal).toString();
    }

private Q_SLOTS:
    void cleanup() { SetCurrentLanguageName("简体中文"); }

    void translatesEveryKindOfText()
    {
        TestAppDir app(TestAppDir::Empty);
        RecordedMessages messages;
        // "File=Translated twice" catches a second lookup: the menu must end as "File", not be
        // translated again from its own translation.
        WriteLanguage(app, "English",
                      "备注管理=Remarks\n文件=File\nFile=Translated twice\n退出=Exit\n切换语言=Language\n"
                      "简体中文=Chinese\n刷新=Refresh\n名称=Name\n保存=Save\n保存备注=Save the remark\n"
                      "押金=Deposit\n序号=No.\n收据=Receipts\n列表=List\n提示=Hint\n");
        SetCurrentLanguageName("English");
        auto window = MakeWindow();
        TranslateForm(window.get());

        QCOMPARE(window->windowTitle(), QString("Remarks"));
        auto action = [&](const char *name) {
            return WithoutMnemonic(window->findChild<QAction *>(name)->text());
        };
        QCOMPARE(WithoutMnemonic(window->findChild<QMenu *>("mniFile")->title()), QString("File"));
        QCOMPARE(action("mniExit"), QString("Exit"));
        QCOMPARE(WithoutMnemonic(window->findChild<QMenu *>("mniLanguage")->title()), QString("Language"));
        QCOMPARE(action("mniRuntime"), QString("Chinese"));
        QCOMPARE(action("mniRefresh"), QString("Refresh"));
        QCOMPARE(window->findChild<QLabel *>("lblName")->text(), QString("Name"));
        QCOMPARE(window->findChild<QLabel *>("lblRich")->text(), QString("<b>名称</b>"));
        // The button gains an access key, "&Save". Other checks strip keys with WithoutMnemonic,
        // because their placement is not what those checks are about.
        QCOMPARE(window->findChild<QPushButton *>("btnSave")->text(), QString("&Save"));
        QCOMPARE(window->findChild<QPushButton *>("btnSave")->toolTip(), QString("Save the remark"));
        QCOMPARE(WithoutMnemonic(window->findChild<QCheckBox *>("chkDeposit")->text()), QString("Deposit"));
        QCOMPARE(window->findChild<QCheckBox *>("chkDeposit")->toolTip(), QString("保存备注"));
        QCOMPARE(WithoutMnemonic(window->findChild<QRadioButton *>("rbtnName")->text()), QString("Name"));
        QCOMPARE(window->findChild<QLineEdit *>("edtName")->text(), QString("保存"));
        QCOMPARE(window->findChild<QComboBox *>("cbbName")->itemText(0), QString("保存"));

        auto *view = window->findChild<QTableView *>("sgList");
        QCOMPARE(HeaderText(view, 0), QString("No."));
        QCOMPARE(HeaderText(view, 1), QString("Name"));
        QCOMPARE(HeaderText(view, 2), QString("Unknown"));
        auto *plainView = window->findChild<QTableView *>("sgPlain");
        QCOMPARE(HeaderText(plainView, 0), QString("Name"));
        QCOMPARE(HeaderText(plainView, 1), QString("2"));

        auto *tabs = window->findChild<QTabWidget *>("pcMain");
        QCOMPARE(WithoutMnemonic(tabs->tabText(0)), QString("Receipts"));
        QCOMPARE(WithoutMnemonic(tabs->tabText(1)), QString("Name"));
        QCOMPARE(window->findChild<QGroupBox *>("gbList")->title(), QString("List"));
        QCOMPARE(window->findChild<QWidget *>("pnlTop")->property("caption").toString(), QString("Hint"));
        QVERIFY(messages->Messages.isEmpty());
    }

    // A language whose file is missing leaves every built-in text, without a message.
    void missingLanguageFileChangesNothing()
    {
        TestAppDir app(TestAppDir::Empty);
        RecordedMessages messages;
        SetCurrentLanguageName("Deutsch");
        auto window = MakeWindow();
        TranslateForm(window.get());
        QCOMPARE(window->windowTitle(), QString("备注管理"));
        QCOMPARE(WithoutMnemonic(window->findChild<QMenu *>("mniFile")->title()), QString("文件"));
        // Even without a file the button gets a key, in the "(&S)" form appended to its text.
        QCOMPARE(window->findChild<QPushButton *>("btnSave")->text(), QString("保存(&S)"));
        QCOMPARE(HeaderText(window->findChild<QTableView *>("sgList"), 0), QString("序号"));
        QVERIFY(messages->Messages.isEmpty());
    }

    // A text already given its key is still found in the file by its plain text, and the
    // translation gets a key of its own; the operator's own key in a language file is kept.
    void accessKeysFollowTheTranslation()
    {
        TestAppDir app(TestAppDir::Empty);
        WriteLanguage(app, "English", "保存=Save\n押金=&Money down\n文件=File\n");
        SetCurrentLanguageName("简体中文");
        auto window = MakeWindow();
        TranslateForm(window.get()); // no file: the built-in texts get their keys
        auto *save = window->findChild<QPushButton *>("btnSave");
        QCOMPARE(save->text(), QString("保存(&S)"));
        QVERIFY(TranslatableTexts(window.get()).contains("保存"));
        SetCurrentLanguageName("English");
        TranslateForm(window.get());
        // The key is dropped from the text and set on the translation. "&Money down" already has
        // its own key and is kept as it is.
        QCOMPARE(save->text(), QString("&Save"));
        QCOMPARE(window->findChild<QCheckBox *>("chkDeposit")->text(), QString("&Money down"));
        QCOMPARE(window->findChild<QMenu *>("mniFile")->title(), QString("&File"));
        TranslateForm(window.get()); // again: nothing changes
        QCOMPARE(save->text(), QString("&Save"));
    }

    // The file is read when the window is made: a change of language reaches the windows
    // made after it, not those already shown.
    void languageIsReadPerWindow()
    {
        // Each window is translated from the language selected when TranslateForm runs, so the
        // first keeps English after the switch.
        TestAppDir app(TestAppDir::Empty);
        WriteLanguage(app, "English", "保存=Save\n");
        WriteLanguage(app, "Français", "保存=Enregistrer\n");
        SetCurrentLanguageName("English");
        auto first = MakeWindow();
        TranslateForm(first.get());
        SetCurrentLanguageName("Français");
        auto second = MakeWindow();
        TranslateForm(second.get());
        QCOMPARE(first->findChild<QPushButton *>("btnSave")->text(), QString("&Save"));
        QCOMPARE(second->findChild<QPushButton *>("btnSave")->text(), QString("&Enregistrer"));
    }
};

QTEST_MAIN(TestFormTranslator)
#include "tst_formtranslator.moc"
