/*
 * Tests the INI helpers against Config.ini in a throw-away application folder from TestAppDir,
 * passing ConfigFile or an explicit path to each call. Reads fall back to the given default when
 * the file or key is missing, and to fixed failure values when the file cannot be read; data rows
 * pin which stored texts count as integers and booleans. Writes must replace the file whole
 * through a temporary. They must keep comments, order, encoding and other keys, and refuse keys or
 * values that would break a line. Damaged bytes that cannot be rewritten are left as they were.
 * Stray temporaries are removed only when old and matching a pattern, and a forked writer is
 * killed mid-write to check that the next start cleans up.
 */
#include "common/PublishedFile.h"
#include "core/IniHelper.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class TestIniHelper : public QObject
{
    Q_OBJECT

private:
    // Replaces the file's bytes. A failed open fails the current test through QVERIFY, which
    // returns only from this helper.
    static void WriteFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private Q_SLOTS:
    void missingFileGivesDefaults()
    {
        TestAppDir app(TestAppDir::Empty);
        QCOMPARE(IniReadString("Main", "LastLogin", "admin", ConfigFile), QString("admin"));
        QCOMPARE(IniReadInteger("Main", "WindowState", 0, ConfigFile), 0);
        QCOMPARE(IniReadBool("Main", "ActiveSkin", true, ConfigFile), true);
        // Reads alone must not create the file.
        QVERIFY(!QFile::exists(app.FilePath("Data/Config.ini")));

        // The first write creates the file; a key in another section, or another key, still reads
        // as its default.
        QVERIFY(IniWriteString("Main", "LastLogin", "tom", ConfigFile));
        QCOMPARE(IniReadString("Main", "LastLogin", "admin", ConfigFile), QString("tom"));
        QCOMPARE(IniReadString("Main", "Other", "x", ConfigFile), QString("x"));
        QCOMPARE(IniReadString("SqlServer", "LastLogin", "y", ConfigFile), QString("y"));
    }

    // A folder where the file should be cannot be read or written: the fixed failure values.
    void unreadableFileGivesFailureValues()
    {
        TestAppDir app(TestAppDir::Empty);
        // A folder stands where the file should be.
        QVERIFY(QDir().mkpath(app.FilePath("Data/Config.ini")));
        // Reads give an empty string, -1 and false whatever the defaults are.
        QCOMPARE(IniReadString("Main", "LastLogin", "admin", ConfigFile), QString());
        QCOMPARE(IniReadInteger("Main", "WindowState", 0, ConfigFile), -1);
        QCOMPARE(IniReadBool("Main", "ActiveSkin", true, ConfigFile), false);
        QVERIFY(!IniWriteString("Main", "LastLogin", "tom", ConfigFile));
        QVERIFY(!IniWriteInteger("Main", "WindowState", 1, ConfigFile));
        QVERIFY(!IniWriteBool("Main", "ActiveSkin", true, ConfigFile));
        // A write does not make a missing parent folder.
        QVERIFY(!IniWriteString("Main", "Key", "v", app.FilePath("no/such/folder/a.ini")));
    }

    void storedForms_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("integer");
        QTest::addColumn<bool>("boolean");
        // defaults used below: integer 7, boolean true
        QTest::newRow("zero") << "0" << 0 << false;
        QTest::newRow("one") << "1" << 1 << true;
        QTest::newRow("five is true") << "5" << 5 << true;
        QTest::newRow("minus one") << "-1" << -1 << true;
        QTest::newRow("two") << "2" << 2 << true;
        QTest::newRow("word True is no number") << "True" << 7 << true;
        QTest::newRow("abc") << "abc" << 7 << true;
        QTest::newRow("empty") << "" << 7 << true;
        QTest::newRow("too big for an integer") << "99999999999" << 7 << true;
    }

    void storedForms()
    {
        QFETCH(QString, stored);
        QFETCH(int, integer);
        QFETCH(bool, boolean);
        TestAppDir app(TestAppDir::Empty);
        WriteFile(app.FilePath("Data/Config.ini"), "[Main]\nKey=" + stored.toUtf8() + "\n");
        QCOMPARE(IniReadInteger("Main", "Key", 7, ConfigFile), integer);
        QCOMPARE(IniReadBool("Main", "Key", true, ConfigFile), boolean);
        // Whatever the numeric reading, the text read back is the stored text unchanged.
        QCOMPARE(IniReadString("Main", "Key", "d", ConfigFile), stored);
    }

    void writesStoredForms()
    {
        TestAppDir app(TestAppDir::Empty);
        // Booleans are stored as 1 and 0, and integers as plain decimal with their sign.
        QVERIFY(IniWriteBool("Main", "On", true, ConfigFile));
        QVERIFY(IniWriteBool("Main", "Off", false, ConfigFile));
        QVERIFY(IniWriteInteger("Main", "Number", -42, ConfigFile));
        QFile file(app.FilePath("Data/Config.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("On=1"));
        QVERIFY(text.contains("Off=0"));
        QVERIFY(text.contains("Number=-42"));
    }

    void namesIgnoreCaseAndTextsRoundTrip()
    {
        TestAppDir app(TestAppDir::Empty);
        // The value holds a backslash and full-width brackets and must come back exactly.
        QVERIFY(IniWriteString("Main", "DatabaseBackupPath", "D:\\竹砾票坊（备份目录）", ConfigFile));
        QCOMPARE(IniReadString("MAIN", "databasebackuppath", "", ConfigFile),
                 QString("D:\\竹砾票坊（备份目录）"));
        // Writing under another letter case replaces the value in place instead of adding a key.
        QVERIFY(IniWriteString("main", "DATABASEBACKUPPATH", "/srv/备份", ConfigFile));
        QFile file(app.FilePath("Data/Config.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Lower-case "atabase" matches only the spelling written first, so one hit means that line
        // kept its name.
        QCOMPARE(file.readAll().count("atabase"), 1);
        QCOMPARE(IniReadString("Main", "DatabaseBackupPath", "", ConfigFile), QString("/srv/备份"));
    }

    void keysHoldingSpecialCharacters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("writable");
        // '=' would split the key from its value, a line break would split the line, and an empty
        // key has no name; these three are refused.
        QTest::newRow("slash") << "a/b" << true;
        QTest::newRow("backslash") << "Data\\Config" << true;
        QTest::newRow("chinese with colon") << "最高管理员: admin   默认无密码" << true;
        QTest::newRow("equals sign") << "a=b" << false;
        QTest::newRow("line break") << "a\nb" << false;
        QTest::newRow("empty") << "" << false;
    }

    void keysHoldingSpecialCharacters()
    {
        QFETCH(QString, key);
        QFETCH(bool, writable);
        TestAppDir app(TestAppDir::Empty);
        QVERIFY(IniWriteString("Translations", "Keep", "kept", ConfigFile));
        // The value holds '=' signs and must still read back whole for every accepted key.
        QCOMPARE(IniWriteString("Translations", key, "value=with=equals", ConfigFile), writable);
        if (writable)
            QCOMPARE(IniReadString("Translations", key, "default", ConfigFile), QString("value=with=equals"));
        // A refused write leaves the other keys of the file as they were.
        QCOMPARE(IniReadString("Translations", "Keep", "", ConfigFile), QString("kept"));
    }

    void onlyTheExactConfigArgumentIsRewritten()
    {
        TestAppDir app(TestAppDir::Empty);
        QTemporaryDir current;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(current.path());
        // A path that only looks like the config file is used as given: relative to the current
        // folder, with the backslash kept as part of the name.
        QVERIFY(IniWriteString("Main", "Key", "relative", "data\\config.ini"));
        QDir::setCurrent(previous);
        // The file name contains a literal backslash.
        QVERIFY(QFile::exists(current.path() + "/data\\config.ini"));
        QVERIFY(!QFile::exists(app.FilePath("Data/Config.ini")));
    }

    // The write goes to a temporary file that replaces the old one only when complete.
    void writeReplacesTheFileWhole()
    {
        TestAppDir app(TestAppDir::Empty);
        const QString path = app.FilePath("Data/Config.ini");
        WriteFile(path, "; kept comment\n[Main]\nA=1\nB=2\n");
        QVERIFY(IniWriteString("Main", "A", "3", ConfigFile));
        // No temporary is left beside the file after the write.
        QCOMPARE(QDir(app.FilePath("Data")).entryList(QDir::Files), QStringList{"Config.ini"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("; kept comment"));
        // The changed key keeps its place before B.
        QVERIFY(text.indexOf("A=3") < text.indexOf("B=2"));
        // A value with a line break is refused, and the old value stays.
        QVERIFY(!IniWriteString("Main", "A", "two\nlines", ConfigFile));
        QCOMPARE(IniReadString("Main", "A", "", ConfigFile), QString("3"));
    }

    void damagedFilesAreReadAsFarAsTheyMakeSense()
    {
        TestAppDir app(TestAppDir::Empty);
        const QString path = app.FilePath("Data/Config.ini");
        QByteArray junk = "[Main]\nLastLogin=tom\n";
        // 4096 byte values follow the valid lines.
        for (int i = 0; i < 4096; ++i)
            junk.append(char((i * 131 + 7) % 256));
        WriteFile(path, junk);
        // The key before the junk still reads; the integer read only has to return, with -1 or
        // more.
        QCOMPARE(IniReadString("Main", "LastLogin", "admin", ConfigFile), QString("tom"));
        QVERIFY(IniReadInteger("Main", "WindowState", 0, ConfigFile) >= -1);

        // An 8 MiB value reads back whole, and the key after it is still found.
        WriteFile(path, "[Main]\nHuge=" + QByteArray(8 * 1024 * 1024, 'x') + "\nAfter=1\n");
        QCOMPARE(IniReadString("Main", "Huge", "", ConfigFile).size(), 8 * 1024 * 1024);
        QCOMPARE(IniReadInteger("Main", "After", 0, ConfigFile), 1);

        // A leading UTF-8 signature is skipped, so the section is still found.
        WriteFile(path, "\xEF\xBB\xBF[Main]\nLastLogin=张三\n");
        QCOMPARE(IniReadString("Main", "LastLogin", "admin", ConfigFile), QString("张三"));
    }

    // What a damaged or foreign file reads as, and whether a write may replace it; a write
    // that may not leaves every byte as it was.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("after"); // the value of Main/After as read
        QTest::addColumn<bool>("writable");
        const QByteArray keys = "[Main]\nReceiptNOBeginNum=0000123\nCopyOne=存根\nAfter=1\n";
        // Encodes the same keys as UTF-16 with a byte-order mark in the given byte order.
        const auto utf16 = [&](QStringConverter::Encoding encoding) {
            QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
            return QByteArray(encoder.encode(QString::fromUtf8(keys)));
        };
        QTest::newRow("plain") << keys << "1" << true;
        QTest::newRow("UTF-8 signature") << "\xEF\xBB\xBF" + keys << "1" << true;
        QTest::newRow("UTF-16LE with BOM") << utf16(QStringConverter::Utf16LE) << "1" << true;
        QTest::newRow("UTF-16BE with BOM") << utf16(QStringConverter::Utf16BE) << "1" << true;
        // The line without '=' is not kept, so the rewritten text would begin with FE FF.
        QTest::newRow("UTF-8 key in the bytes of a UTF-16 mark")
            << "x\n\xFE\xFFkey=v\n" + keys << "1" << true;
        // The keys around the NUL still read, but no write may replace the file.
        QTest::newRow("NUL in the middle")
            << "[Main]\nReceiptNOBeginNum=0000123\n" + QByteArray(1, '\0') + "CopyOne=存根\nAfter=1\n"
            << "1" << false;
        // An extra single byte leaves the UTF-16 text with an odd length; it reads but is not
        // rewritten.
        QTest::newRow("UTF-16 cut in half a character") << utf16(QStringConverter::Utf16LE) + "\n"
                                                        << "1" << false;
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, after);
        QFETCH(bool, writable);
        TestAppDir app(TestAppDir::Empty);
        const QString path = app.FilePath("Data/Config.ini");
        WriteFile(path, content);
        QCOMPARE(IniReadString("Main", "After", "", ConfigFile), after);
        QCOMPARE(IniReadString("Main", "ReceiptNOBeginNum", "", ConfigFile), QString("0000123"));
        QCOMPARE(IniWriteString("Main", "New", "新", ConfigFile), writable);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        if (!writable) {
            // A refused write leaves every byte as it was.
            QCOMPARE(written, content);
            return;
        }
        // Every key is still there, and the file keeps its encoding.
        QCOMPARE(IniReadString("Main", "New", "", ConfigFile), QString("新"));
        QCOMPARE(IniReadString("Main", "CopyOne", "", ConfigFile), QString("存根"));
        QCOMPARE(IniReadString("Main", "ReceiptNOBeginNum", "", ConfigFile), QString("0000123"));
        // A UTF-16 file keeps its mark; a UTF-8 file never starts with the bytes of one.
        const auto utf16Mark = [](const QByteArray &bytes) {
            return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
        };
        // The mark is present after the write exactly when it was before. For UTF-16 its two
        // bytes, and so its byte order, are kept.
        QCOMPARE(utf16Mark(written), utf16Mark(content));
        if (utf16Mark(content))
            QCOMPARE(written.left(2), content.left(2));
    }

    void strayTemporariesAreRemoved()
    {
        TestAppDir app(TestAppDir::Empty);
        // Only a suffix of six letters and digits counts as a temporary: .a1B2c3 and .Zz9999 are
        // removed, while .bak and the seven-character .a1B2c3d stay, so the count is 2.
        for (const char *name : {"Config.ini", "Config.ini.a1B2c3", "Config.ini.Zz9999", "Config.ini.bak",
                                 "Config.ini.a1B2c3d"}) {
            WriteFile(app.FilePath("Data/") + name, "[Main]\n");
            // Left by a process before this one.
            QFile file(app.FilePath("Data/") + name);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Dated a day back, so each file is older than this process.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                     QFileDevice::FileModificationTime));
        }
        QCOMPARE(RemoveStrayIniTemporaries(ConfigFile), 2);
        QStringList left = QDir(app.FilePath("Data")).entryList(QDir::Files);
        left.sort();
        QCOMPARE(left, (QStringList{"Config.ini", "Config.ini.a1B2c3d", "Config.ini.bak"}));
    }

    // A write killed halfway leaves a temporary that may hold the encoded server password;
    // it is noted, and the next start (RemoveUnfinishedTemporaries, which the program and
    // piaofangctl run first) removes it. Config.ini is the old file or the new one.
    void aKilledWriteLeavesNothingAfterTheNextStart()
    {
        TestAppDir app(TestAppDir::Empty);
        QVERIFY(IniWriteString("SqlServer", "Password", "old", ConfigFile));
        // A 1 MiB value makes each write last long enough to be caught.
        const QString large(1 << 20, QLatin1Char('x'));
        const auto inData = [&app] {
            return QDir(app.FilePath("Data")).entryList(QDir::Files | QDir::Hidden);
        };
        int cut = 0;
        // Up to ten rounds, ending after the first round that really cut a write.
        for (int round = 0; round < 10 && cut == 0; ++round) {
            const pid_t child = ::fork();
            // The child writes until it is killed and never returns into the test.
            if (child == 0) {
                for (;;)
                    IniWriteString("SqlServer", "Password", large, ConfigFile);
            }
            QVERIFY(child > 0);
            // Killed the moment a temporary is seen, as a power cut would find it.
            QElapsedTimer waited;
            waited.start();
            // Polls every 200 µs, for up to 10 s, until a second file, the temporary, appears.
            while (inData().size() < 2 && waited.elapsed() < 10000)
                ::usleep(200);
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            // Counts only rounds in which a temporary was present after the kill.
            cut += inData().size() > 1 ? 1 : 0;
            RemoveUnfinishedTemporaries();
            // After cleanup only Config.ini remains, holding either the old password or the whole
            // new one.
            QCOMPARE(inData(), QStringList{"Config.ini"});
            const QString stored = IniReadString("SqlServer", "Password", "", ConfigFile);
            QVERIFY(stored == "old" || stored == large);
        }
        QVERIFY2(cut > 0, "no write was cut");
    }

    // Temporaries of an earlier version's writes younger than this process may belong to
    // another program writing now: they stay.
    void aYoungStrayTemporaryStays()
    {
        TestAppDir app(TestAppDir::Empty);
        WriteFile(app.FilePath("Data/Config.ini"), "[Main]\n");
        // A temporary just written is younger than this process, so none is removed and the count
        // is 0.
        WriteFile(app.FilePath("Data/Config.ini.a1B2c3"), "[Main]\n");
        QCOMPARE(RemoveStrayIniTemporaries(ConfigFile), 0);
        QVERIFY(QFile::exists(app.FilePath("Data/Config.ini.a1B2c3")));
    }

    void shippedConfigurationHoldsValidNumbering()
    {
        TestAppDir app(TestAppDir::WithShippedFiles);
        // Read as text, so the leading zeros of the shipped numbering survive.
        QCOMPARE(IniReadString("Main", "ReceiptNOPreDate", "", ConfigFile), QString("0"));
        QCOMPARE(IniReadString("Main", "ReceiptNOBeginNum", "", ConfigFile), QString("0000001"));
    }
};

QTEST_GUILESS_MAIN(TestIniHelper)
#include "tst_inihelper.moc"
