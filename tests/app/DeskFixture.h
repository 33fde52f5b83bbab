#pragma once

#include "app/ui/ufrmMain.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "masterdata/CurrentUser.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QWidget>

#include <memory>

// A desk of its own for each test: a fresh program folder with a few rooms, the clerk
// 王小明 logged in, and the main window shown on it.
struct DeskFixture
{
    TestAppDir App;
    RecordedMessages Messages;
    std::unique_ptr<TfrmMain> Form;

    DeskFixture()
    {
        SetCurrentUser({QStringLiteral("clerk"), QStringLiteral("王小明"), QStringLiteral("普通用户")});
        // Listed by room number, but "A808" is the first row the database holds.
        AddRoom("A808", "88", "100");
        AddRoom("101", "168", "200");
        AddRoom("205", "238.5", "300");
    }

    static void AddRoom(const QString &number, const QString &price, const QString &deposit)
    {
        QVERIFY(ExecInsert(QStringLiteral("insert into tb_Room(RoomNo, Price, Deposit) values(%1, %2, %3)")
                               .arg(QuotedStr(number), price, deposit)));
    }

    static void SetConfig(const QString &key, const QString &value)
    {
        QVERIFY(IniWriteString(QStringLiteral("Main"), key, value, ConfigFile));
    }

    static QString Config(const QString &key)
    {
        return IniReadString(QStringLiteral("Main"), key, QStringLiteral("<none>"), ConfigFile);
    }

    TfrmMain &Show()
    {
        Form = std::make_unique<TfrmMain>();
        Form->show();
        if (!QTest::qWaitForWindowExposed(Form.get()))
            qWarning("The main window was not shown");
        return *Form;
    }

    template<typename Widget>
    Widget *Find(const char *name) const
    {
        auto *widget = Form->findChild<Widget *>(QLatin1String(name));
        if (widget == nullptr)
            qFatal("No %s named %s", Widget::staticMetaObject.className(), name);
        return widget;
    }
};
