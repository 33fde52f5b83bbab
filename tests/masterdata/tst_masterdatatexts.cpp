// The shipped language files cover the master-data windows: each of their built-in texts
// is a key of the Chinese file, and the English file translates every one of them.
#include "core/IniHelper.h"
#include "localisation/FormTranslator.h"
#include "localisation/LanguageHelper.h"
#include "masterdata/ufrmRemark.h"
#include "masterdata/ufrmRoom.h"
#include "masterdata/ufrmUser.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

QList<QPair<QString, WindowFactory>> Windows()
{
    return {
        {"rooms",
         [] {
             return std::unique_ptr<QWidget>(new TfrmRoom);
         }},
        {"remarks",
         [] {
             return std::unique_ptr<QWidget>(new TfrmRemark);
         }},
        {"users",
         [] {
             return std::unique_ptr<QWidget>(new TfrmUser);
         }},
    };
}

// A text with a line break cannot be a key of an INI file, so it keeps its own text.
QStringList ChineseTexts(QWidget *window)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    QStringList texts;
    for (const QString &text : TranslatableTexts(window)) {
        if (han.match(text).hasMatch() && !text.contains(QLatin1Char('\n'))
            && !text.contains(QLatin1Char('\r')))
            texts.append(text);
    }
    return texts;
}

} // namespace

class TestMasterDataTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTextIsAKey_data()
    {
        QTest::addColumn<int>("window");
        for (int i = 0; i < Windows().size(); ++i)
            QTest::newRow(qPrintable(Windows()[i].first)) << i;
    }

    void everyTextIsAKey()
    {
        QFETCH(int, window);
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        const auto pairs = IniReadSection("Translations", LanguageFilePath("简体中文"));
        QVERIFY(pairs.has_value() && !pairs->isEmpty());
        QSet<QString> keys;
        for (const auto &pair : *pairs)
            keys.insert(pair.first.toCaseFolded());
        SetCurrentLanguageName("简体中文");
        const std::unique_ptr<QWidget> form = Windows()[window].second();
        QStringList missing;
        for (const QString &text : ChineseTexts(form.get())) {
            if (!keys.contains(text.toCaseFolded()))
                missing.append(text);
        }
        QVERIFY2(missing.isEmpty(), qPrintable("not in 简体中文.ini: " + missing.join(" | ")));
    }

    void englishTranslatesEverything_data() { everyTextIsAKey_data(); }

    void englishTranslatesEverything()
    {
        QFETCH(int, window);
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        SetCurrentLanguageName("English");
        const std::unique_ptr<QWidget> form = Windows()[window].second();
        const QStringList untranslated = ChineseTexts(form.get());
        SetCurrentLanguageName("简体中文");
        QVERIFY2(untranslated.isEmpty(), qPrintable("not in English.ini: " + untranslated.join(" | ")));
        // The status line comes back to its translated idle text, not to the Chinese one.
        auto *message = form->findChild<QLabel *>("lblMsg");
        QVERIFY(message != nullptr);
        QCOMPARE(message->text(), QString("Hint"));
    }
};

QTEST_MAIN(TestMasterDataTexts)
#include "tst_masterdatatexts.moc"
