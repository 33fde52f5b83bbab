// The shipped language files cover every window: each built-in text is a key of the
// Chinese file (the custom text editor offers only keys present there), and the English
// file translates all of them.
#include "app/ui/ufrmMain.h"
#include "connection/ui/ufrmSqlServer.h"
#include "common/MessageText.h"
#include "core/IniHelper.h"
#include "localisation/LanguageHelper.h"
#include "localisation/ui/FormTranslator.h"
#include "masterdata/CurrentUser.h"
#include "receipts/ReceiptStore.h"
#include "receipts/ui/ReceiptHistoryView.h"
#include "support/ProgramWindows.h"
#include "support/TestSupport.h"
#include "support/WidgetChecks.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

namespace {
QList<QPair<QString, WindowFactory>> Windows()
{
    return ProgramWindows();
}

// The windows whose texts must be seen whole: every program window, and the remote
// settings, which keep their built-in texts in every language.
QList<QPair<QString, WindowFactory>> WholeTextWindows()
{
    QList<QPair<QString, WindowFactory>> windows = ProgramWindows();
    windows.append({"remote settings", [] { return std::unique_ptr<QWidget>(new TfrmSqlServer); }});
    return windows;
}

bool HasChinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    return han.match(text).hasMatch();
}

QStringList ChineseTexts(QWidget *window)
{
    QStringList texts;
    for (const QString &text : TranslatableTexts(window)) {
        // A text with a line break cannot be a key of an INI file, so it keeps its own text.
        if (HasChinese(text) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
            texts.append(text);
    }
    return texts;
}
} // namespace

class TestShippedLanguages : public QObject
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
        // The main window reads the language from the configuration when it is made.
        IniWriteString("Main", "CurrentLanguage", "English", ConfigFile);
        SetCurrentLanguageName("English");
        const std::unique_ptr<QWidget> form = Windows()[window].second();
        const QStringList untranslated = ChineseTexts(form.get());
        SetCurrentLanguageName("简体中文");
        QVERIFY2(untranslated.isEmpty(), qPrintable("not in English.ini: " + untranslated.join(" | ")));
    }

    // What the program writes while it runs — messages, status lines, the captions it
    // composes — is looked up by its Chinese text, line by line: every such text in the
    // sources is a key of the Chinese file, and the English file translates it.
    void runTimeTextsAreKeys()
    {
        TestAppDir app(TestAppDir::WithShippedFiles);
        const LanguageTable english = LanguageTable::Load("English");
        const auto pairs = IniReadSection("Translations", LanguageFilePath("简体中文"));
        QVERIFY(pairs.has_value());
        QSet<QString> keys;
        for (const auto &pair : *pairs)
            keys.insert(pair.first.trimmed().toCaseFolded());

        static const QRegularExpression shown(QStringLiteral(
            R"re((?:TranslateText|TranslatedMessage|ShowInfoBox|ShowErrorBox|ShowDoneBox|ConfirmBox|ShowStatus))re"
            R"re(\(\s*QStringLiteral\("((?:[^"\\]|\\.)*)"\))re"));
        static const QRegularExpression named(
            QStringLiteral(R"re(const QString \w+Text\s*=\s*QStringLiteral\("((?:[^"\\]|\\.)*)"\))re"));
        static const QRegularExpression lineBreak(QStringLiteral(R"re(\\r|\\n)re"));
        QStringList missing;
        int found = 0;
        QDirIterator files(SourcePath("src"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(file.readAll());
            for (const QRegularExpression *pattern : {&shown, &named}) {
                for (auto match = pattern->globalMatch(source); match.hasNext();) {
                    for (const QString &line : match.next().captured(1).split(lineBreak)) {
                        const QString text = line.trimmed();
                        if (!HasChinese(text))
                            continue;
                        ++found;
                        const QString translated = english.Translate(text);
                        if (!keys.contains(text.toCaseFolded()) || HasChinese(translated))
                            missing.append(QFileInfo(file.fileName()).fileName() + ": " + text);
                    }
                }
            }
        }
        QVERIFY2(found > 0, "no run-time texts found in the sources");
        QVERIFY2(missing.isEmpty(), qPrintable("not in both language files:\n" + missing.join("\n")));
    }

    // The texts the desk makes while it runs follow the language like its controls do.
    void deskTextsMadeAtRunTimeAreEnglish()
    {
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        RecordedMessages messages;
        SetMessageTranslator(TranslateText);
        IniWriteString("Main", "CurrentLanguage", "English", ConfigFile);
        SetCurrentLanguageName("English");
        SetCurrentUser({"admin", "管理员", "管理员"});
        TfrmMain desk;
        desk.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk));
        QStringList shown{desk.grpHistory->title(), desk.stat1Panel0->text(), desk.stat1Panel1->text()};
        for (int i = 0; i < desk.cbbListFilter->count(); ++i)
            shown.append(desk.cbbListFilter->itemText(i));
        ShowInfoBox(EditRefusedText);
        ShowErrorReport("GetQuery", "StatementError", "no such table");
        for (const MessageRecorder::Message &message : messages->Messages)
            shown << message.Caption << message.Text;
        SetMessageTranslator(nullptr);
        SetCurrentLanguageName("简体中文");
        SetCurrentUser({});
        QCOMPARE(shown[1], QString("Current user: 管理员 [ Administrator ]"));
        for (const QString &text : shown) {
            if (text != ProgramTitle)
                QVERIFY2(!HasChinese(QString(text).remove("管理员")), qPrintable(text));
        }
    }

    // Every label, button, list caption and combo entry shows its whole text, in the
    // built-in language and in English, at the size the window opens with (and, run with
    // QT_SCALE_FACTOR, at 150 % and 200 %).
    void textsAreSeenWhole_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<QString>("language");
        for (const QString language : {"简体中文", "English"}) {
            for (int i = 0; i < WholeTextWindows().size(); ++i)
                QTest::newRow(qPrintable(WholeTextWindows()[i].first + ", " + language)) << i << language;
        }
    }

    void textsAreSeenWhole()
    {
        QFETCH(int, window);
        QFETCH(QString, language);
        TestAppDir app(TestAppDir::WithDatabase | TestAppDir::WithShippedFiles);
        IniWriteString("Main", "CurrentLanguage", language, ConfigFile);
        SetCurrentLanguageName(language);
        const std::unique_ptr<QWidget> form = WholeTextWindows()[window].second();
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // What a window sets while it is shown (the designer's zoom box, "适合宽度 (50 %)")
        // is laid out once the events of the showing are handled, as on the desk.
        QCoreApplication::processEvents();
        const QStringList cut = CutTexts(form.get());
        SetCurrentLanguageName("简体中文");
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }

    // Keys that map to themselves are what the custom text editor shows; the Chinese file
    // must never change a text by itself.
    void chineseFileMapsEveryTextToItself()
    {
        TestAppDir app(TestAppDir::WithShippedFiles);
        const auto pairs = IniReadSection("Translations", LanguageFilePath("简体中文"));
        QVERIFY(pairs.has_value());
        for (const auto &pair : *pairs)
            QCOMPARE(pair.second, pair.first);
    }
};

QTEST_MAIN(TestShippedLanguages)
#include "tst_shippedlanguages.moc"
