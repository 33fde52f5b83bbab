/*
 * Checks how ReadPrintOptions reads the Main section of Config.ini and how CopyLabelRuns turns
 * those options into the runs the printer prepares. Each case writes its keys into a fresh empty
 * TestAppDir with WriteIni and reads them back, so nothing carries over between rows. Describe
 * flattens a run list into one string so it can be compared in one go. The offset cases also check
 * the problem texts kept for unreadable values. The last slot ties the window's
 * ReadMultiPartPrintSettings and WriteMultiPartPrintSettings to what printing reads.
 */
#include "core/IniHelper.h"
#include "printing/PrintOptions.h"
#include "printing/PrintSettings.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
using Ini = QList<QPair<QString, QString>>;

// QVERIFY returns only from this helper, so a failed write fails the test while the caller's later
// checks still run.
void WriteIni(const Ini &values)
{
    for (const auto &[key, value] : values)
        QVERIFY(IniWriteString("Main", key, value, ConfigFile));
}

// Each run becomes "label1|label2|label3|clear", or "append" when ClearPrepared is not set, and
// runs are joined by " ; ".
QString Describe(const QList<CopyLabelRun> &runs)
{
    QStringList parts;
    for (const CopyLabelRun &run : runs)
        parts.append(QStringLiteral("%1|%2|%3|%4")
                         .arg(run.mmLian1, run.mmLian2, run.mmLian3, run.ClearPrepared ? "clear" : "append"));
    return parts.join(" ; ");
}
} // namespace

// Lets addColumn and QFETCH carry the key-value list as a data column.
Q_DECLARE_METATYPE(Ini)

class TestPrintOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the printer is asked to prepare, straight from what is stored in Config.ini.
    void copyLabelRuns_data()
    {
        QTest::addColumn<Ini>("stored");
        QTest::addColumn<QString>("runs");

        // In one-label-per-sheet mode each run repeats its label in all three slots, so every part
        // of that sheet shows the same label.
        QTest::newRow("nothing stored: the stub alone, printing's own label with the blank")
            << Ini{} << QString("① 存根联|① 存根联|① 存根联|clear");
        QTest::newRow("all three labels, one per sheet")
            << Ini{{"isLian2", "1"}, {"isLian3", "1"}, {"Lian1", "A"}, {"Lian2", "B"}, {"Lian3", "C"}}
            << QString("A|A|A|clear ; B|B|B|append ; C|C|C|append");
        QTest::newRow("second off, third on: stub and third")
            << Ini{{"isLian2", "0"}, {"isLian3", "1"}, {"Lian1", "A"}, {"Lian2", "B"}, {"Lian3", "C"}}
            << QString("A|A|A|clear ; C|C|C|append");
        QTest::newRow("switches on, defaults for absent labels")
            << Ini{{"isLian2", "1"}, {"isLian3", "1"}}
            << QString("① 存根联|① 存根联|① 存根联|clear ; ② 客户联|② 客户联|② 客户联|append ; "
                       "③ 财务联|③ 财务联|③ 财务联|append");
        // An absent label falls back to its default, as the row above shows, but a label stored
        // empty prints empty.
        QTest::newRow("a label stored empty stays empty")
            << Ini{{"isLian2", "1"}, {"Lian2", ""}}
            << QString("① 存根联|① 存根联|① 存根联|clear ; |||append");
        // With isOnePaperOneLian 0 a single run carries each label in its own slot, and the absent
        // Lian2 still takes its default.
        QTest::newRow("all parts on one sheet: one run whatever the switches say")
            << Ini{{"isOnePaperOneLian", "0"},
                   {"isLian2", "1"},
                   {"isLian3", "1"},
                   {"Lian1", "A"},
                   {"Lian3", "C"}}
            << QString("A|② 客户联|C|clear");
        QTest::newRow("all parts on one sheet with the switches off")
            << Ini{{"isOnePaperOneLian", "0"}, {"isLian2", "0"}, {"isLian3", "0"}}
            << QString("① 存根联|② 客户联|③ 财务联|clear");
        QTest::newRow("a mode that is not a number reads as one label per sheet")
            << Ini{{"isOnePaperOneLian", "yes"}, {"isLian3", "1"}, {"Lian1", "A"}, {"Lian3", "C"}}
            << QString("A|A|A|clear ; C|C|C|append");
    }

    void copyLabelRuns()
    {
        QFETCH(Ini, stored);
        QFETCH(QString, runs);
        // An empty folder, so keys not written are really absent and the defaults apply.
        TestAppDir app(TestAppDir::Empty);
        WriteIni(stored);
        QCOMPARE(Describe(CopyLabelRuns(ReadPrintOptions())), runs);
    }

    void copies_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("copies");
        QTest::newRow("two") << "2" << 2;
        // Any count below one, or text that is not a whole number, falls back to one copy.
        QTest::newRow("zero prints one") << "0" << 1;
        QTest::newRow("not a number prints one") << "abc" << 1;
        QTest::newRow("empty prints one") << "" << 1;
        QTest::newRow("negative prints one") << "-3" << 1;
    }

    void copies()
    {
        QFETCH(QString, stored);
        QFETCH(int, copies);
        TestAppDir app(TestAppDir::Empty);
        WriteIni({{"PrintCopies", stored}});
        QCOMPARE(ReadPrintOptions().PrintCopies, copies);
    }

    void copiesDefaultToOneWithoutAConfiguration()
    {
        TestAppDir app(TestAppDir::Empty);
        QCOMPARE(ReadPrintOptions().PrintCopies, 1);
    }

    void offsets_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("millimetres");
        QTest::addColumn<bool>("reported");
        QTest::newRow("right") << "1.5" << 1.5 << false;
        QTest::newRow("up") << "-2.5" << -2.5 << false;
        QTest::newRow("blank-padded") << " 3 " << 3.0 << false;
        // A single decimal comma reads as a point, so "3,5" is 3.5. A second separator ("1,2,3",
        // "1,000.5"), a unit or infinity is refused: the offset reads as 0 and a problem text is
        // added. Empty reads as 0 without a report.
        QTest::newRow("decimal comma") << "3,5" << 3.5 << false;
        QTest::newRow("negative decimal comma") << "-0,4" << -0.4 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("with a unit") << "-2.0mm" << 0.0 << true;
        QTest::newRow("not a number") << "abc" << 0.0 << true;
        QTest::newRow("two commas") << "1,2,3" << 0.0 << true;
        QTest::newRow("comma and point") << "1,000.5" << 0.0 << true;
        QTest::newRow("infinite") << "inf" << 0.0 << true;
    }

    void offsets()
    {
        QFETCH(QString, stored);
        QFETCH(double, millimetres);
        QFETCH(bool, reported);
        TestAppDir app(TestAppDir::Empty);
        // Defaults first: no offset and no problems before anything is written.
        QCOMPARE(ReadPrintOptions().PrintOffsetX, 0.0);
        QVERIFY(ReadPrintOptions().OffsetProblems.isEmpty());
        WriteIni({{"PrintOffsetX", stored}, {"PrintOffsetY", stored}});
        const PrintOptions options = ReadPrintOptions();
        QCOMPARE(options.PrintOffsetX, millimetres);
        QCOMPARE(options.PrintOffsetY, millimetres);
        // One problem per unreadable key, X first and then Y, each naming its key; the X text also
        // quotes the trimmed stored value.
        QCOMPARE(options.OffsetProblems.size(), reported ? 2 : 0);
        if (reported) {
            QVERIFY2(options.OffsetProblems[0].contains(u"PrintOffsetX")
                         && options.OffsetProblems[0].contains(stored.trimmed()),
                     qPrintable(options.OffsetProblems[0]));
            QVERIFY(options.OffsetProblems[1].contains(u"PrintOffsetY"));
        }
    }

    void offsetTextIsLocaleFreeAndTenths()
    {
        // Rounded to tenths and written with a point whatever the locale: -0.04 becomes "0", not
        // "-0"; 1.25000001 becomes "1.3"; 0.1 + 0.2, which is 0.30000000000000004 as a double,
        // becomes "0.3"; whole values lose the decimal part.
        QCOMPARE(PrintOffsetText(0.0), QString("0"));
        QCOMPARE(PrintOffsetText(-0.04), QString("0"));
        QCOMPARE(PrintOffsetText(-2.5), QString("-2.5"));
        QCOMPARE(PrintOffsetText(1.25000001), QString("1.3"));
        QCOMPARE(PrintOffsetText(0.1 + 0.2), QString("0.3"));
    }

    // The window writes what printing reads: its own label defaults, and the copies as typed.
    void windowSettingsReachPrinting()
    {
        // On an empty folder the window's defaults are labels with no blank after the circled
        // digit and copies as the text "1". Once they are written, printing uses those labels
        // instead of its own spaced ones and reads the copies as 1.
        TestAppDir app(TestAppDir::Empty);
        const MultiPartPrintSettings defaults = ReadMultiPartPrintSettings();
        QCOMPARE(defaults.Lian1, QString("①存根联"));
        QCOMPARE(defaults.PrintCopies, QString("1"));
        QVERIFY(WriteMultiPartPrintSettings(defaults));
        const PrintOptions options = ReadPrintOptions();
        QCOMPARE(options.Lian1, QString("①存根联"));
        QCOMPARE(options.Lian2, QString("②客户联"));
        QCOMPARE(options.Lian3, QString("③财务联"));
        QCOMPARE(options.PrintCopies, 1);
        QVERIFY(options.isOnePaperOneLian);
    }
};

// No widget is created here, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestPrintOptions)
#include "tst_printoptions.moc"
