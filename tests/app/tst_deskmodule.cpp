// The program is the login plus the desk module it loads; this test is built the same way
// (the login's half linked in and exported), so it loads the real module.
#include "app/login/DeskModule.h"
#include "common/AppPaths.h"
#include "localisation/LanguageHelper.h"
#include "masterdata/CurrentUser.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QMainWindow>
#include <QTest>

#include <memory>

class TestDeskModule : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadedModuleCreatesTheMainWindow()
    {
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        SetCurrentUser({"admin", "管理员", "管理员"});
        DeskModule desk(QStringLiteral(DESK_MODULE));
        desk.StartLoading();
        const DeskModule::CreateMainWindowFunction create = desk.Entry();
        QVERIFY2(create != nullptr, qPrintable(desk.FailureText()));
        QVERIFY(desk.FailureText().isEmpty());
        const std::unique_ptr<QMainWindow> window(create());
        QCOMPARE(window->objectName(), QString("frmMain"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        SetCurrentUser({});
    }

    void missingOrBrokenModuleIsNamedInTheMessage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("withReason");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not a library") << QByteArray("not a library") << true;
    }

    void missingOrBrokenModuleIsNamedInTheMessage()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, withReason);
        TestAppDir app(TestAppDir::Empty);
        const QString file = AppPath("libpiaofang_desk.so");
        if (!content.isEmpty()) {
            QFile broken(file);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(content);
        }
        DeskModule desk(file);
        desk.StartLoading();
        QVERIFY(desk.Entry() == nullptr);
        const QStringList lines = desk.FailureText().split('\r');
        QCOMPARE(lines.size(), withReason ? 2 : 1);
        QVERIFY2(lines.first().startsWith("无法打开主窗口") && lines.first().contains(file),
                 qPrintable(lines.first()));
        // Asked again, the answer stays the same and nothing is loaded twice.
        QVERIFY(desk.Entry() == nullptr);
    }
};

QTEST_MAIN(TestDeskModule)
#include "tst_deskmodule.moc"
