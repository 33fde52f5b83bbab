/*
 * Checks amounts in two forms. Money::ParseToFen and MoneyToCapital turn typed amounts into the
 * capital-numeral wording of a receipt, which AmountPlaces splits into nine single-digit places
 * and CapitalPlaceChar indexes from the end. Money::Parse and the Money operators cover parsing
 * and exact arithmetic with rounding. Each _data slot feeds the slot of the same name.
 */
#include "receipts/ChineseCapital.h"
#include "receipts/Money.h"

#include <QTest>

class TestAmounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void capitals_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("capital");
        QTest::addColumn<QString>("places"); // TotalBig9 … TotalBig1, "·" for an empty place
        QTest::newRow("0") << "0"
                           << "零元零角零分"
                           << "······零零零";
        QTest::newRow("0.5") << "0.5"
                             << "零元伍角零分"
                             << "······零伍零";
        QTest::newRow("1") << "1"
                           << "壹元零角零分"
                           << "······壹零零";
        // Beyond two decimals the amount is rounded to the fen: 2.346 becomes 2.35.
        QTest::newRow("2.346") << "2.346"
                               << "贰元叁角伍分"
                               << "······贰叁伍";
        QTest::newRow("10") << "10"
                            << "壹拾零元零角零分"
                            << "·····壹零零零";
        QTest::newRow("101") << "101"
                             << "壹佰零拾壹元零角零分"
                             << "····壹零壹零零";
        QTest::newRow("1000.05") << "1000.05"
                                 << "壹仟零佰零拾零元零角伍分"
                                 << "···壹零零零零伍";
        QTest::newRow("10010") << "10010"
                               << "壹万零仟零佰壹拾零元零角零分"
                               << "··壹零零壹零零零";
        QTest::newRow("123456.78") << "123456.78"
                                   << "壹拾贰万叁仟肆佰伍拾陆元柒角捌分"
                                   << "·壹贰叁肆伍陆柒捌";
        QTest::newRow("1234567.89") << "1234567.89"
                                    << "壹佰贰拾叁万肆仟伍佰陆拾柒元捌角玖分"
                                    << "壹贰叁肆伍陆柒捌玖";
        // With nine digits every place is filled, so no ￥ sign fits in front.
        QTest::newRow("20000000") << "20000000"
                                  << "贰仟零佰零拾零万零仟零佰零拾零元零角零分"
                                  << "零零零零零零零零零";
        // With more than nine digits only the lowest nine have places; the leading 1, 2 and 3 are
        // left out.
        QTest::newRow("1234567890.12") << "1234567890.12"
                                       << "壹十贰亿叁仟肆佰伍拾陆万柒仟捌佰玖拾零元壹角贰分"
                                       << "肆伍陆柒捌玖零壹贰";
        // Negative amounts cannot be typed; their places follow the counting rule unchanged.
        QTest::newRow("-1") << "-1"
                            << "负壹元零角零分"
                            << "·····￥壹零零";
        QTest::newRow("half a fen rounds away from zero") << "0.005"
                                                          << "零元零角壹分"
                                                          << "······零零壹";
        // Rounded once from every typed digit, never to four decimals first.
        QTest::newRow("just under half a fen") << "0.0049999999"
                                               << "零元零角零分"
                                               << "······零零零";
        // 2.67499 gives 2.67: the 4 in the third decimal decides, and the later 9s are never
        // rounded up into it.
        QTest::newRow("2.67499") << "2.67499"
                                 << "贰元陆角柒分"
                                 << "······贰陆柒";
        QTest::newRow("a trillion goes on with 兆")
            << "1000000000000"
            << "壹兆零仟零佰零十零亿零仟零佰零拾零万零仟零佰零拾零元零角零分"
            << "零零零零零零零零零";
    }

    void capitals()
    {
        QFETCH(QString, amount);
        QFETCH(QString, capital);
        QFETCH(QString, places);
        const auto money = Money::ParseToFen(amount);
        QVERIFY(money.has_value());
        QCOMPARE(MoneyToCapital(*money), capital);
        QStringList expected;
        // Prepending reverses the table's left-to-right order, highest place first, so the list
        // starts at place one, the fen.
        for (const QChar c : places)
            expected.prepend(c == QChar(u'·') ? QString() : QString(c));
        QCOMPARE(AmountPlaces(capital), expected);
    }

    void placeChar()
    {
        // Places count from the end of the capital text: place 1 is its last character, 分.
        QCOMPARE(CapitalPlaceChar("壹元零角零分", 1), QString("分"));
        QCOMPARE(CapitalPlaceChar("壹元零角零分", 6), QString("壹"));
        // One place past the first character gives ￥, and any place beyond that is empty; an empty
        // text gives ￥ at place 1.
        QCOMPARE(CapitalPlaceChar("壹元零角零分", 7), QString("￥"));
        QCOMPARE(CapitalPlaceChar("壹元零角零分", 8), QString());
        QCOMPARE(CapitalPlaceChar("", 1), QString("￥"));
    }

    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("plain");
        QTest::newRow("whole") << "88" << true << "88";
        QTest::newRow("decimals") << "33.33" << true << "33.33";
        QTest::newRow("leading point") << ".5" << true << "0.5";
        QTest::newRow("trailing point") << "7." << true << "7";
        QTest::newRow("blanks around") << " 12.50 " << true << "12.5";
        // Parse keeps four decimals and rounds half up, so 0.00005 becomes 0.0001; ToPlainText
        // drops trailing zeros, as 12.50 becomes 12.5.
        QTest::newRow("five decimals round") << "0.00005" << true << "0.0001";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("point only") << "." << false << "";
        QTest::newRow("letters") << "abc" << false << "";
        QTest::newRow("two points") << "1.2.3" << false << "";
        QTest::newRow("exponent") << "1e5" << false << "";
        // Only ASCII digits are accepted.
        QTest::newRow("full-width digits") << "１２" << false << "";
        // A quadrillion is refused as too big, while the capitals table shows that a trillion
        // still parses.
        QTest::newRow("too big") << "1000000000000000" << false << "";
        // A very long run of decimals is refused rather than rounded.
        QTest::newRow("a page of decimals") << "0." + QString(1001, '3') << false << "";
    }

    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, plain);
        const auto money = Money::Parse(text);
        QCOMPARE(money.has_value(), valid);
        if (valid)
            QCOMPARE(money->ToPlainText(), plain);
    }

    void arithmeticIsExact_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("total");
        // 33.33 times 1.5 is exactly 49.995; ToText rounds it half up to two decimals, giving
        // 50.00.
        QTest::newRow("33.33 x 1.5") << "33.33"
                                     << "1.5"
                                     << "0"
                                     << "50.00";
        // 0.1 times 3 plus 0.2 comes out as exactly 0.50, with no floating-point remainder.
        QTest::newRow("0.1 x 3 + 0.2") << "0.1"
                                       << "3"
                                       << "0.2"
                                       << "0.50";
        QTest::newRow("88 x 0.5 + 100") << "88"
                                        << "0.5"
                                        << "100"
                                        << "144.00";
        QTest::newRow("19.99 x 3") << "19.99"
                                   << "3"
                                   << "0"
                                   << "59.97";
        // 0.125 is an exact half fen and rounds up to 0.13.
        QTest::newRow("half fen up") << "0.125"
                                     << "1"
                                     << "0"
                                     << "0.13";
    }

    void arithmeticIsExact()
    {
        QFETCH(QString, price);
        QFETCH(QString, days);
        QFETCH(QString, deposit);
        QFETCH(QString, total);
        // The Parse results are dereferenced unchecked, so every table entry must be a valid
        // amount.
        const Money sum = *Money::Parse(price) * *Money::Parse(days) + *Money::Parse(deposit);
        QCOMPARE(sum.ToText(), total);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAmounts)
#include "tst_amounts.moc"
