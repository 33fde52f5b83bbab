// Every window, in both shipped languages: each control the keyboard reaches says what it
// is to a screen reader, and Tab goes round the whole window and out of every control.
#include "KeyboardChecks.h"

#include "app/ui/Skin.h"
#include "connection/ui/ufrmSqlServer.h"
#include "core/IniHelper.h"
#include "core/ui/Mnemonics.h"
#include "dataaccess/ADOHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/ufrmTranslate.h"
#include "masterdata/CurrentUser.h"
#include "printing/ui/ufrmPrintSetting.h"
#include "support/ProgramWindows.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

namespace {
// The program's windows, the second tab of the print settings and the two windows the
// language files leave alone.
QList<QPair<QString, WindowFactory>> Windows()
{
    // The three windows appended here come after everything ProgramWindows() lists, so the fixed
    // indices the data tables use (1, 4, 5, 6) still point into the ProgramWindows part of the
    // list.
    QList<QPair<QString, WindowFactory>> windows = ProgramWindows();
    windows.append({"print settings, first tab", [] {
                        // The window is built as its own type so its page control can be set
                        // before the pointer is handed back as a plain QWidget; release() moves
                        // ownership into the returned unique_ptr.
                        auto window = std::make_unique<TfrmPrintSetting>();
                        // The page at index 0 is chosen before the window is shown, so every check
                        // runs with that page on top.
                        window->spgcntrl1->setCurrentIndex(0);
                        return std::unique_ptr<QWidget>(window.release());
                    }});
    windows.append({"custom texts", [] {
                        return std::unique_ptr<QWidget>(new TfrmTranslate);
                    }});
    windows.append({"remote connection", [] {
                        return std::unique_ptr<QWidget>(new TfrmSqlServer);
                    }});
    return windows;
}

// Small windows with one known fault each, so the checks show they can fail.
std::unique_ptr<QWidget> FaultyWindow(const QString &fault)
{
    // Every variant ends with the OK button added last to the one QVBoxLayout; any other fault
    // text, such as "none", gives a window holding only OK, which the faultless row expects to
    // pass.
    auto window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    auto *ok = new QPushButton(QStringLiteral("OK"), window.get());
    ok->setObjectName("btnOk");
    if (fault == "unnamed edit") {
        auto *edit = new QLineEdit(window.get());
        edit->setObjectName("edtPrice");
        // The label is parented to the window but is neither in the layout nor set as the edit's
        // buddy, so nothing names the edit and the row expects "edtPrice: no name".
        new QLabel(QStringLiteral("Price"), window.get()); // beside it, not its buddy
        layout->addWidget(edit);
    } else if (fault == "combo named by its value") {
        auto *combo = new QComboBox(window.get());
        combo->setObjectName("cbbDays");
        combo->addItems({"1", "2"});
        // The accessible name equals the text of the first item, which is also the combo's current
        // text, so a screen reader would read the value twice and never what the box is for.
        combo->setAccessibleName("1");
        layout->addWidget(combo);
    } else if (fault == "button out of reach") {
        auto *picture = new QPushButton(QStringLiteral("Refresh"), window.get());
        picture->setObjectName("btnPicture");
        // With Qt::NoFocus, Tab skips the button however the chain is ordered, which is the fault
        // the row expects.
        picture->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(picture);
    } else if (fault == "grid keeps Tab") {
        // QTableView turns tab key navigation on by default, so Tab moves through the nine cells
        // instead of leaving the grid; the grid does have an accessible name, so Tab is its only
        // fault.
        auto *grid = new QTableWidget(3, 3, window.get());
        grid->setObjectName("sgGuest");
        grid->setAccessibleName(QStringLiteral("Guests"));
        layout->addWidget(grid);
    }
    layout->addWidget(ok);
    return window;
}

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrast(const QColor &one, const QColor &other)
{
    auto luminance = [](const QColor &colour) {
        auto channel = [](double value) {
            // Each sRGB channel is made linear: values at or below 0.03928 are divided by 12.92,
            // larger ones go through the power curve, e.g. 0.5 gives (0.555 / 1.055)^2.4, about
            // 0.214.
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
               + 0.0722 * channel(colour.blueF());
    };
    const double a = luminance(one), b = luminance(other);
    // Adding 0.05 to both luminances keeps the ratio finite when one colour is black; white on
    // black gives 1.05 / 0.05 = 21, and two equal colours give 1.
    return (qMax(a, b) + 0.05) / (qMin(a, b) + 0.05);
}

// Returns false when the window does not become active within qWaitForWindowActive's default wait;
// callers either verify it at once or keep it until their cleanup has run.
bool ShowActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}
} // namespace

class TestKeyboardNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checksCatchFaults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("problem");
        QTest::newRow("unnamed edit") << "unnamed edit"
                                      << "edtPrice: no name";
        QTest::newRow("combo named by its value") << "combo named by its value"
                                                  << "cbbDays: named by its value \"1\"";
        QTest::newRow("button out of reach") << "button out of reach"
                                             << "btnPicture \"Refresh\": Tab never reaches it";
        QTest::newRow("grid keeps Tab") << "grid keeps Tab"
                                        << "sgGuest: Tab never gets out of it";
        QTest::newRow("nothing wrong") << "none" << QString();
    }

    void checksCatchFaults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, problem);
        const std::unique_ptr<QWidget> window = FaultyWindow(fault);
        QVERIFY(ShowActive(window.get()));
        // Both checks' lists are joined, so one data row can expect a problem from either check.
        const QStringList problems
            = keyboard::NamingProblems(window.get()) + keyboard::TabProblems(window.get());
        // An empty expected problem means the window must produce none at all; otherwise the row
        // only needs its problem among the others, so further problems found beside it do not fail
        // it.
        if (problem.isEmpty())
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
        else
            QVERIFY2(problems.contains(problem), qPrintable(problems.join("\n")));
    }

    // Tab goes as the eye reads: along a row of fields, then to the buttons; one press for
    // each date or time.
    void tabFollowsTheScreen_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QStringList>("order");
        // Only as many controls are walked as the order list names, so whatever Tab reaches after
        // the last name is not checked here.
        QTest::newRow("rooms") << 4 << QStringList{"edtName", "edtPrice", "edtDeposit", "btnClean", "btnAdd"};
        QTest::newRow("remarks") << 5 << QStringList{"edtName", "btnClean", "btnAdd"};
        QTest::newRow("users") << 6
                               << QStringList{"edtUserName", "edtRealName", "edtPWD", "edtConfPWD",
                                              "cbStatus",    "cbPower",     "btnClean", "btnAdd"};
        QTest::newRow("desk dates and times")
            << 1 << QStringList{"edtCheckInDate",  "pckrCheckInTime",  "chkCheckInTime",
                                "edtCheckOutDate", "pckrCheckOutTime", "edtReceiptNO"};
        QTest::newRow("desk room, price and nights")
            << 1 << QStringList{"cbbRoomNo", "imgRefreshRoom", "edtPrice", "cbbDays", "edtDeposit"};
    }

    void tabFollowsTheScreen()
    {
        QFETCH(int, window);
        QFETCH(QStringList, order);
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        RecordedMessages messages;
        SetCurrentUser({"admin", "管理员", "管理员"});
        // Windows() builds the list afresh, and second() constructs a new window for this row
        // alone.
        const std::unique_ptr<QWidget> form = Windows()[window].second();
        QVERIFY(ShowActive(form.get()));
        auto *first = form->findChild<QWidget *>(order.first());
        QVERIFY(first != nullptr);
        // TabFocusReason makes the first control get the focus as if Tab had brought it there.
        first->setFocus(Qt::TabFocusReason);
        // The name recorded is that of keyboard::Control of the focus widget, not the focus widget
        // itself; exactly one name is added per Tab press, so a wrong step shows up as a mismatch
        // in QCOMPARE rather than a loop that never ends.
        QStringList reached{keyboard::Control(QApplication::focusWidget())->objectName()};
        while (reached.size() < order.size()) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.append(keyboard::Control(QApplication::focusWidget())->objectName());
        }
        // The user is reset before QCOMPARE, because a failed comparison returns from the function
        // and would otherwise leave admin logged in for the next row.
        SetCurrentUser({});
        QCOMPARE(reached, order);
    }

    // The designer's key hint in its status bar reads as well as body text, with the skin
    // and without.
    void designerHintIsReadable_data()
    {
        QTest::addColumn<bool>("skin");
        QTest::newRow("skin") << true;
        QTest::newRow("no skin") << false;
    }

    void designerHintIsReadable()
    {
        QFETCH(bool, skin);
        TestAppDir app(TestAppDir::WithShippedFiles);
        // The skin is applied before the designer is created so that the window is polished with
        // it.
        ApplySkin(skin);
        // The designer is taken to be the last window ProgramWindows() lists.
        const std::unique_ptr<QWidget> designer = ProgramWindows().last().second();
        designer->show();
        auto *hint = designer->findChild<QLabel *>("lblHint");
        QVERIFY(hint != nullptr);
        // Polishing first lets the style and any style sheet set the label's palette before its
        // colour is read.
        hint->ensurePolished();
        const QColor text = hint->palette().color(hint->foregroundRole());
        // The background is read from the parent's Window role, the colour the label is drawn on.
        const QColor ground = hint->parentWidget()->palette().color(QPalette::Window);
        // The skin is switched off before the verify, since a failure returns at once and would
        // leave it on for the next row.
        ApplySkin(false);
        // 4.5 is the WCAG minimum contrast for normal body text.
        QVERIFY2(Contrast(text, ground) >= 4.5, qPrintable(text.name() + " on " + ground.name()));
    }

    // The check of access keys fails on a key used twice and on a button without one.
    void mnemonicCheckCatchesFaults()
    {
        QWidget window;
        auto *add = new QPushButton(QStringLiteral("&Add"), &window);
        add->setObjectName("btnAdd");
        auto *apply = new QPushButton(QStringLiteral("应用(&A)"), &window);
        apply->setObjectName("btnApply");
        auto *menuBar = new QMenuBar(&window);
        QMenu *file = menuBar->addMenu(QStringLiteral("文件(&F)"));
        file->addAction(QStringLiteral("退出"))->setObjectName("mniExit");
        // "&Add" and "应用(&A)" both take A, so the later button is reported against the earlier
        // one; "退出" has no & marker at all.
        QCOMPARE(keyboard::MnemonicProblems(&window),
                 QStringList({"btnApply \"应用(&A)\": A also on btnAdd", "mniExit \"退出\": no key"}));
        GiveMnemonics(&window);
        // The menu entry gains its key in the same parenthesised form as the other Chinese labels.
        QCOMPARE(file->actions().first()->text(), QString("退出(&E)"));
        // GiveMnemonics only gives keys where there are none, so the duplicate A stays and exactly
        // one problem is left.
        QVERIFY(keyboard::MnemonicProblems(&window).size() == 1); // a key already set is kept
    }

    // Enter on a row of a master-data list takes the row into the edit area, as a click on it
    // does, and stores nothing.
    void enterOnAListRowTakesIt_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("field");
        // The users row inserts nothing and relies on its list already holding a row, which the
        // rows >= 1 check confirms.
        QTest::newRow("rooms") << 4 << "insert into tb_Room(RoomNo,Price,Deposit) values('101',100,50)"
                               << "edtName";
        QTest::newRow("remarks") << 5 << "insert into tb_Remark(Name) values('安静房')"
                                 << "edtName";
        QTest::newRow("users") << 6 << QString() << "edtUserName";
    }

    void enterOnAListRowTakesIt()
    {
        QFETCH(int, window);
        QFETCH(QString, statement);
        QFETCH(QString, field);
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        RecordedMessages messages;
        SetCurrentUser({"admin", "管理员", "管理员"});
        if (!statement.isEmpty())
            QVERIFY(ExecSql(statement));
        const std::unique_ptr<QWidget> form = Windows()[window].second();
        QVERIFY(ShowActive(form.get()));
        auto *list = form->findChild<QTableView *>("sgList");
        auto *name = form->findChild<QLineEdit *>(field);
        QVERIFY(name != nullptr);
        const int rows = list->model()->rowCount();
        QVERIFY(rows >= 1);
        list->setFocus(Qt::TabFocusReason);
        // The current cell is in the last row and the third column, so Enter must take the whole
        // row, not just the cell under the cursor.
        list->setCurrentIndex(list->model()->index(rows - 1, 2));
        // The field has to be empty before Enter, so that any text found afterwards comes from the
        // Enter key and not from moving the current index.
        QVERIFY(name->text().isEmpty());
        QTest::keyClick(list, Qt::Key_Return);
        const QString taken = name->text();
        const bool canChange = form->findChild<QPushButton *>("btnUpdate")->isEnabled();
        // The short wait lets queued work run before the rows are counted, so a store set off by
        // Enter would still show up as a change in the row count.
        QTest::qWait(50);
        const int rowsAfter = list->model()->rowCount();
        // The user is reset before any verify, since a failing verify returns and would skip this
        // cleanup.
        SetCurrentUser({});
        QVERIFY(!taken.isEmpty());
        QVERIFY(canChange);
        QCOMPARE(rowsAfter, rows);
        QVERIFY2(messages->Messages.isEmpty(), qPrintable(messages->Texts().join("\n")));
    }

    void everyWindowIsNamedAndGoesRound_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("language");
        // One row for each window in each language, named "<window>, <language>".
        for (const QString language : {"简体中文", "English"}) {
            for (int i = 0; i < Windows().size(); ++i)
                QTest::newRow(qPrintable(Windows()[i].first + ", " + language)) << i << language;
        }
    }

    void everyWindowIsNamedAndGoesRound()
    {
        QFETCH(int, window);
        QFETCH(QString, language);
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        RecordedMessages messages;
        // The language goes both into the config file and into the running program, so windows
        // that read either one see it.
        IniWriteString("Main", "CurrentLanguage", language, ConfigFile);
        SetCurrentLanguageName(language);
        SetCurrentUser({"admin", "管理员", "管理员"});
        // A stored receipt of today, so the desk's history list has a row to get out of.
        const QString now = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        QVERIFY(ExecSql("insert into tb_ReceiptMain(ReceiptNO,ReceiptDate,CheckIn,CheckOut,RoomNo,Total,Days)"
                        " values('0000001',?,?,?,'101',100,1)",
                        {now, now, now}));
        // A room whose number matches the stored receipt, so lists that show rooms have a row as
        // well.
        QVERIFY(ExecSql("insert into tb_Room(RoomNo,Price,Deposit) values('101',100,50)"));
        const std::unique_ptr<QWidget> form = Windows()[window].second();
        // The result is kept and only verified after the cleanup below, so the window is hidden
        // and the language and user restored even when activation fails.
        const bool active = ShowActive(form.get());
        // Alt and a letter reach every button, tab and menu entry too, no letter taken twice
        // in a window or a menu.
        const QStringList problems = keyboard::NamingProblems(form.get()) + keyboard::TabProblems(form.get())
                                     + keyboard::MnemonicProblems(form.get());
        form->hide();
        // The built-in language is restored before verifying, for the same reason as the user.
        SetCurrentLanguageName("简体中文");
        SetCurrentUser({});
        QVERIFY(active);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }
};

QTEST_MAIN(TestKeyboardNames)
#include "tst_keyboardnames.moc"
