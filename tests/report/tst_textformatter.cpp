// What a template text prints: field references, formats of amounts and dates, page numbers.
#include "report/DataSet.h"
#include "report/TextFormatter.h"

#include <QTest>

// Runs the TextFormatter cases under QtTest. expand runs once per row that expand_data adds, and
// it reads the data sets filled by initTestCase.
class TestTextFormatter : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this once before any other slot, so both data sets are ready before expand and
    // rowsAndPages use them.
    void initTestCase();
    void expand_data();
    void expand();
    void rowsAndPages();

private:
    // Each slot passes this field's address to a formatter that is local to that slot, so the data
    // set outlives every formatter that reads it.
    DataSet FReceipt;
    DataSet FSettings;
};

void TestTextFormatter::initTestCase()
{
    // Values are given to AddRow in this column order.
    FReceipt = DataSet(QStringLiteral("d"),
                       {QStringLiteral("mPrice"), QStringLiteral("mDays"), QStringLiteral("mCheckIn"),
                        QStringLiteral("dName"), QStringLiteral("mText"), QStringLiteral("dIndex"),
                        QStringLiteral("mCarry"), QStringLiteral("mBig")});
    // Amounts come from the database as floating-point numbers or, from older rows, texts.
    FReceipt.AddRow({288.0, 1.5, QStringLiteral("2024-03-05 09:07:30"), QStringLiteral("张伟"),
                     QStringLiteral("2.345"), 1, QStringLiteral("9.995"), 1234567.891});
    // Only rowsAndPages reads this row, after SetRow. The expected texts in expand_data show the
    // first row being read when no row is chosen.
    FReceipt.AddRow(
        {33.33, 2.0, QStringLiteral("2024-12-31"), QStringLiteral("李娜"), QStringLiteral("-0.004"), 2});
    FSettings = DataSet(QStringLiteral("s"), {QStringLiteral("ReceiptTitle")});
    FSettings.AddRow({QStringLiteral("收 款 收 据")});
}

void TestTextFormatter::expand_data()
{
    // itemFormat is passed as the second argument of Expand, and printed is the exact text Expand
    // must return.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("itemFormat");
    QTest::addColumn<QString>("printed");

    QTest::newRow("plain text") << "房号"
                                << ""
                                << "房号";
    QTest::newRow("field") << "客人：[d.dName]"
                           << ""
                           << "客人：张伟";
    QTest::newRow("settings") << "[s.ReceiptTitle]"
                              << ""
                              << "收 款 收 据";
    QTest::newRow("field names ignore case") << "[D.DNAME]"
                                             << ""
                                             << "张伟";
    // A whole double with no format prints with no decimals: 288.0 gives "288".
    QTest::newRow("number without a format") << "[d.mPrice]"
                                             << ""
                                             << "288";
    QTest::newRow("amount") << "[d.mPrice:0.00] 元"
                            << ""
                            << "288.00 元";
    // "#" places drop trailing zeros, so 1.5 prints as "1.5", not "1.50".
    QTest::newRow("nights up to two decimals") << "[d.mDays:0.##] 晚"
                                               << ""
                                               << "1.5 晚";
    QTest::newRow("whole number") << "[d.dIndex:0]"
                                  << ""
                                  << "1";
    // mText holds the text "2.345". The nearest double lies just below 2.345, so the expected 2.35
    // requires rounding on the written decimal digits.
    QTest::newRow("half away from zero, exactly") << "[d.mText:0.00]"
                                                  << ""
                                                  << "2.35";
    // At one decimal the next digit is 4, so 2.345 gives 2.3.
    QTest::newRow("rounding down") << "[d.mText:0.0]"
                                   << ""
                                   << "2.3";
    // 9.995 rounds up at the third decimal and carries through every digit: 9.99 + 0.01 gives
    // 10.00.
    QTest::newRow("rounding carries into the yuan") << "[d.mCarry:0.00]"
                                                    << ""
                                                    << "10.00";
    QTest::newRow("rounding to whole yuan") << "[d.mCarry:0]"
                                            << ""
                                            << "10";
    // 1234567.891 is grouped by threes and cut to two decimals: 1,234,567.89.
    QTest::newRow("thousands") << "[d.mBig:#,##0.00]"
                               << ""
                               << "1,234,567.89";
    // No separator appears below a thousand, and the leading "#" places print nothing.
    QTest::newRow("thousands below a thousand") << "[d.mPrice:#,##0.00]"
                                                << ""
                                                << "288.00";
    // The "#" before the point still prints every integer digit after rounding: 9.995 gives 10.0.
    QTest::newRow("no leading zero") << "[d.mCarry:#.0]"
                                     << ""
                                     << "10.0";
    // The field holds "2024-03-05 09:07:30". A date format reads it as a date-time and prints only
    // the parts the pattern names.
    QTest::newRow("date") << "[d.mCheckIn:yyyy-MM-dd]"
                          << ""
                          << "2024-03-05";
    QTest::newRow("date and minutes") << "[d.mCheckIn:yyyy-MM-dd HH:mm]"
                                      << ""
                                      << "2024-03-05 09:07";
    // Single M and d are not zero-padded, so March 5 prints 3 and 5. The Chinese characters pass
    // through as literals.
    QTest::newRow("Chinese date") << "[d.mCheckIn:yyyy年M月d日]"
                                  << ""
                                  << "2024年3月5日";
    // The item format applies to each reference that has no format of its own: 288 gives 288.00
    // and 1.5 gives 1.50.
    QTest::newRow("item format for plain references") << "[d.mPrice] / [d.mDays]"
                                                      << "0.00"
                                                      << "288.00 / 1.50";
    // A reference's own format overrides the item format.
    QTest::newRow("own format wins") << "[d.mDays:0.#]"
                                     << "0.00"
                                     << "1.5";
    // A text that is not a number is printed unchanged under a number format, and the next row
    // shows the same for a date format.
    QTest::newRow("name under a number format") << "[d.dName:0.00]"
                                                << ""
                                                << "张伟";
    QTest::newRow("name under a date format") << "[d.dName:yyyy-MM-dd]"
                                              << ""
                                              << "张伟";
    // The inner reference names no existing field, so it expands to nothing, and the outer
    // brackets stay as plain text.
    QTest::newRow("unknown field") << "[[d.nothing]]"
                                   << ""
                                   << "[]";
    // An unknown data set also expands to nothing, and the text around it is kept.
    QTest::newRow("unknown data set") << "a[x.y]b"
                                      << ""
                                      << "ab";
    // Brackets whose content is not a set.field reference stay exactly as written, including empty
    // brackets.
    QTest::newRow("brackets without a reference") << "[备注] [1] [a b] []"
                                                  << ""
                                                  << "[备注] [1] [a b] []";
    QTest::newRow("reference in brackets") << "[[d.dName]]"
                                           << ""
                                           << "[张伟]";
    // Without a closing bracket the text is printed as written.
    QTest::newRow("unclosed") << "[d.dName"
                              << ""
                              << "[d.dName";
    // The page numbers come from SetPage(2, 3) in expand. No other row has a page reference, so
    // that call does not affect them.
    QTest::newRow("pages") << "第 [Page] 页 / 共 [Pages] 页"
                           << ""
                           << "第 2 页 / 共 3 页";
    QTest::newRow("line breaks kept") << "[s.ReceiptTitle]\n[d.dName]"
                                      << ""
                                      << "收 款 收 据\n张伟";
}

void TestTextFormatter::expand()
{
    QFETCH(QString, text);
    QFETCH(QString, itemFormat);
    QFETCH(QString, printed);

    // A new formatter for each row keeps every case independent of any row or page set by another
    // case.
    TextFormatter formatter;
    formatter.AddDataSet(&FReceipt);
    formatter.AddDataSet(&FSettings);
    formatter.SetPage(2, 3);
    QCOMPARE(formatter.Expand(text, itemFormat), printed);
}

void TestTextFormatter::rowsAndPages()
{
    TextFormatter formatter;
    formatter.AddDataSet(&FReceipt);
    // Row index 1 selects the second row, 李娜, so rows are counted from zero.
    formatter.SetRow(QStringLiteral("d"), 1);
    // The date-only text prints as 00:00 under HH:mm. -0.004 rounds to 0.00 with no minus sign.
    QCOMPARE(formatter.Expand(
                 QStringLiteral("[d.dName] [d.mPrice:0.00] [d.mCheckIn:yyyy-MM-dd HH:mm] [d.mText:0.00]")),
             QStringLiteral("李娜 33.33 2024-12-31 00:00 0.00"));
    // Value returns the stored value itself, here the int 2, not formatted text.
    QCOMPARE(formatter.Value(QStringLiteral("d.dIndex")), QVariant(2));
    formatter.SetRow(QStringLiteral("d"), -1); // a padding row: every field empty
    // An empty field prints nothing even under a number format, so the whole text is empty, not
    // "0.00".
    QCOMPARE(formatter.Expand(QStringLiteral("[d.dIndex][d.mPrice:0.00]")), QString());
    QVERIFY(formatter.Value(QStringLiteral("d.dIndex")).isNull());
}

// QTEST_MAIN builds the application and runs the slots. The class is declared in this .cpp with
// Q_OBJECT, so its moc output has to be included here.
QTEST_MAIN(TestTextFormatter)
#include "tst_textformatter.moc"
