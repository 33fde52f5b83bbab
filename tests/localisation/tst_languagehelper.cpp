/*
 * Exercises the language helpers: lookup through LanguageTable, the current language name read
 * from Config.ini, the list of language files, and reading and writing the keys of the language
 * Config.ini names. Each test builds its own application directory with TestAppDir, writing only
 * the files it needs. cleanup resets the process-wide language after every test so the next one
 * starts from the built-in 简体中文.
 */
#include "core/IniHelper.h"
#include "localisation/LanguageHelper.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestLanguageHelper : public QObject
{
    Q_OBJECT

private:
    // A failed QVERIFY2 returns from this helper only, recording the failure with the path while
    // the calling test goes on.
    static void WriteFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
        file.write(content);
    }

    static void WriteConfig(const QString &language)
    {
        QVERIFY(IniWriteString("Main", "CurrentLanguage", language, ConfigFile));
    }

private Q_SLOTS:
    void cleanup() { SetCurrentLanguageName(QStringLiteral("简体中文")); }

    void translate_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no language file at all
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // The [Other] section follows [Translations], so "取消" checks that keys outside
        // [Translations] are not used.
        const QByteArray file = "[Translations]\n"
                                "保存=Save\n"
                                "删除=\n"
                                "关闭=   \n"
                                "Add=增加\n"
                                "提示=  Hint  \n"
                                "公式=a=b=c\n"
                                "[Other]\n"
                                "取消=Cancel\n";
        // Rules traced by the rows: an empty or blank value keeps the original text; keys match
        // regardless of letter case ("ADD" finds "Add"); values are trimmed ("  Hint  " → "Hint");
        // only the first '=' splits ("a=b=c"); an unknown key or empty text comes back unchanged.
        QTest::newRow("mapped") << file << "保存"
                                << "Save";
        QTest::newRow("missing file") << QByteArray() << "保存"
                                      << "保存";
        QTest::newRow("empty value keeps the text") << file << "删除"
                                                    << "删除";
        QTest::newRow("blank value keeps the text") << file << "关闭"
                                                    << "关闭";
        QTest::newRow("key in other letter case") << file << "ADD"
                                                  << "增加";
        QTest::newRow("value is trimmed") << file << "提示"
                                          << "Hint";
        QTest::newRow("value keeps later equals signs") << file << "公式"
                                                        << "a=b=c";
        QTest::newRow("other section is ignored") << file << "取消"
                                                  << "取消";
        QTest::newRow("no key") << file << "其他"
                                << "其他";
        QTest::newRow("empty text") << file << ""
                                    << "";
    }

    void translate()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TestAppDir app(TestAppDir::Empty);
        // An empty file column writes nothing, so Load finds no file and every text comes back as
        // given.
        if (!file.isEmpty())
            WriteFile(app.FilePath("Data/Language/English.ini"), file);
        // Load is given the name just set here, so it opens English.ini.
        SetCurrentLanguageName("English");
        QCOMPARE(LanguageTable::Load(CurrentLanguageName()).Translate(text), expected);
    }

    void currentLanguageComesFromConfig()
    {
        TestAppDir app(TestAppDir::Empty);
        // With no Config.ini the language name defaults to 简体中文.
        QCOMPARE(LoadCurrentLanguageName(), QString("简体中文"));
        WriteConfig("English");
        // Loading the name also makes it the current one, as the next comparison checks.
        QCOMPARE(LoadCurrentLanguageName(), QString("English"));
        QCOMPARE(CurrentLanguageName(), QString("English"));
        QCOMPARE(LanguageFilePath("English"), app.FilePath("Data/Language/English.ini"));
    }

    // The language menu lists the same entries in the same order on every run.
    void languageListIsSortedByName()
    {
        TestAppDir app(TestAppDir::Empty);
        // notes.txt, Upper.INI and the folder folder.ini are all left out, so only regular files
        // ending in lower-case ".ini" count; names come without extension, and "abc" sorts before
        // "English" while "Zeta" sorts before the Chinese name.
        for (const char *name :
             {"简体中文.ini", "Zeta.ini", "English.ini", "abc.ini", "notes.txt", "Upper.INI"})
            WriteFile(app.FilePath("Data/Language/") + QString::fromUtf8(name), "[Translations]\n");
        QVERIFY(QDir().mkpath(app.FilePath("Data/Language/folder.ini")));
        QCOMPARE(GetLanguageList(), QStringList({"abc", "English", "Zeta", "简体中文"}));

        // A missing language directory yields an empty list, not an error.
        QVERIFY(QDir(app.FilePath("Data/Language")).removeRecursively());
        QCOMPARE(GetLanguageList(), QStringList());
    }

    // The custom text editor works on the language Config.ini names at the moment of the
    // call, whatever the running windows were translated with.
    void keysAndValuesFollowConfig()
    {
        TestAppDir app(TestAppDir::Empty);
        WriteFile(app.FilePath("Data/Language/English.ini"),
                  "[Other]\nx=1\n[Translations]\n保存=Save\n增加=\n公式=a=b\n删除=Delete\n");
        WriteFile(app.FilePath("Data/Language/简体中文.ini"), "[Translations]\n保存=保存\n");
        SetCurrentLanguageName("简体中文");

        WriteConfig("English");
        // Only [Translations] keys in file order; unlike Translate, an empty value is kept as ""
        // and "a=b" stays whole after the first '='.
        QCOMPARE(GetTranslationKeys(), QStringList({"保存", "增加", "公式", "删除"}));
        QCOMPARE(GetTranslationValues(), QStringList({"Save", "", "a=b", "Delete"}));

        // A configured language with no file gives two empty lists.
        WriteConfig("Français");
        QCOMPARE(GetTranslationKeys(), QStringList());
        QCOMPARE(GetTranslationValues(), QStringList());
    }

    void writeTranslation()
    {
        TestAppDir app(TestAppDir::Empty);
        WriteConfig("English");
        // The file is created when missing; writing 删除 a second time replaces its value instead of
        // adding a duplicate key.
        QVERIFY(WriteTranslation("Translations", "保存", "Save"));
        QVERIFY(WriteTranslation("Translations", "删除", "Remove"));
        QVERIFY(WriteTranslation("Translations", "删除", "Delete"));
        QVERIFY(QFile::exists(app.FilePath("Data/Language/English.ini")));
        QCOMPARE(GetTranslationKeys(), QStringList({"保存", "删除"}));
        QCOMPARE(GetTranslationValues(), QStringList({"Save", "Delete"}));
        QCOMPARE(LanguageTable::Load("English").Translate("删除"), QString("Delete"));

        // A key containing '=' is refused: read back, "a=b=x" would split at the first '=' into
        // the key "a".
        QVERIFY(!WriteTranslation("Translations", "a=b", "x"));
        QVERIFY(QDir(app.FilePath("Data/Language")).removeRecursively());
        // With the language directory removed the write fails instead of recreating it.
        QVERIFY(!WriteTranslation("Translations", "保存", "Save"));
    }
};

QTEST_GUILESS_MAIN(TestLanguageHelper)
#include "tst_languagehelper.moc"
