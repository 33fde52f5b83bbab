/*
 * Table-driven checks of receipt helpers that need no window. CalculateReceiptFigures turns price,
 * nights, deposit and an add-deposit flag into a total rounded to fen, its Chinese capital-amount
 * text and a check-out date. AcceptsNumberKey decides whether one key may be typed into a number
 * edit, and SplitPriceCaption cuts a caption into label, multiply sign and unit. LookupRoom
 * searches tb_Room by a typed room text. Each _data function adds columns that its test fetches by
 * name, and an empty expected string means "no value".
 */
#include "core/NumberInput.h"
#include "dataaccess/ADOHelper.h"
#include "receipts/ChineseCapital.h"
#include "receipts/PriceCaption.h"
#include "receipts/ReceiptCalculation.h"
#include "support/TestSupport.h"

#include <QTest>

class TestReceiptCalculation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figures_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<bool>("addDeposit");
        QTest::addColumn<QString>("total"); // empty: the total is kept as it was
        QTest::addColumn<QString>("capital");
        QTest::addColumn<QString>("checkOut"); // empty: the check-out date is kept
        // 120 × 2 nights = 240, plus the added deposit of 100 gives 340.00. Check-out is 30 March
        // plus 2 days, 1 April.
        QTest::newRow("deposit added") << "120"
                                       << "2"
                                       << "100" << true << "340.00"
                                       << "叁佰肆拾零元零角零分"
                                       << "2017-04-01";
        // Same figures without the deposit: 240.00. The deposit is still parsed but not summed.
        QTest::newRow("deposit not added") << "120"
                                           << "2"
                                           << "100" << false << "240.00"
                                           << "贰佰肆拾零元零角零分"
                                           << "2017-04-01";
        QTest::newRow("12.5 x 3") << "12.5"
                                  << "3"
                                  << "100" << false << "37.50"
                                  << "叁拾柒元伍角零分"
                                  << "2017-04-02";
        // 33.33 × 1.5 = 49.995 exactly, which rounds up to 50.00. A binary double of 49.995 sits
        // just below it and could round to 49.99. Fractional nights give no check-out date.
        QTest::newRow("half nights count, exactly") << "33.33"
                                                    << "1.5"
                                                    << "0" << false << "50.00"
                                                    << "伍拾零元零角零分"
                                                    << "";
        // With an empty price there is no total and no capital text, but the check-out date still
        // comes from the nights alone.
        QTest::newRow("empty price stops") << ""
                                           << "2"
                                           << "100" << true << ""
                                           << ""
                                           << "2017-04-01";
        // A lone decimal point is not a number, so it stops the total like an empty price.
        QTest::newRow("lone point stops") << "."
                                          << "2"
                                          << "100" << true << ""
                                          << ""
                                          << "2017-04-01";
        // The deposit must parse even when it is not added to the total.
        QTest::newRow("empty deposit stops even when not added") << "120"
                                                                 << "2"
                                                                 << "" << false << ""
                                                                 << ""
                                                                 << "2017-04-01";
        // Without nights there is neither a total nor a check-out date.
        QTest::newRow("empty days stop everything") << "120"
                                                    << ""
                                                    << "100" << true << ""
                                                    << ""
                                                    << "";
        // A price of nineteen digits is refused outright; check-out is still 30 March plus 1 day.
        QTest::newRow("more digits than fit") << "9999999999999999999"
                                              << "1"
                                              << "0" << true << ""
                                              << ""
                                              << "2017-03-31";
        // 1.0033 × 1.5 = 1.50495, rounded once to 1.50.
        QTest::newRow("rounded once to fen") << "1.0033"
                                             << "1.5"
                                             << "0" << false << "1.50"
                                             << "壹元伍角零分"
                                             << "";
        // 0.0125 yuan is 1.25 fen, which rounds down to 1 fen.
        QTest::newRow("a quarter fen rounds down") << "0.0125"
                                                   << "1"
                                                   << "0" << false << "0.01"
                                                   << "零元零角壹分"
                                                   << "2017-03-31";
        // 1.00005 rounds to 1.00; the fifth decimal alone cannot reach half a fen.
        QTest::newRow("five decimals, rounded once") << "1.00005"
                                                     << "1"
                                                     << "0" << false << "1.00"
                                                     << "壹元零角零分"
                                                     << "2017-03-31";
        // Every typed digit counts until the one rounding: rounding the price to four
        // decimals first would make these 2.68 and 3.00.
        QTest::newRow("2.67499 x 1") << "2.67499"
                                     << "1"
                                     << "0" << false << "2.67"
                                     << "贰元陆角柒分"
                                     << "2017-03-31";
        // 1.0016667 × 3 = 3.0050001, just above half a fen, so 3.01. Check-out is 2 April.
        QTest::newRow("1.0016667 x 3") << "1.0016667"
                                       << "3"
                                       << "0" << false << "3.01"
                                       << "叁元零角壹分"
                                       << "2017-04-02";
        // 1 + 0.0049999999 = 1.0049999999, still under half a fen, so 1.00. This shows the deposit
        // takes part in the single rounding.
        QTest::newRow("a deposit just under half a fen") << "1"
                                                         << "1"
                                                         << "0.0049999999" << true << "1.00"
                                                         << "壹元零角零分"
                                                         << "2017-03-31";
        // A price with 1000 decimals is still accepted and the trailing 1 is rounded away.
        QTest::newRow("a thousand decimals") << "1." + QString(999, '0') + "1"
                                             << "1"
                                             << "0" << false << "1.00"
                                             << "壹元零角零分"
                                             << "2017-03-31";
        // 1001 decimals is one too many, so no total; check-out still follows from the nights.
        QTest::newRow("more decimals than any amount has") << "0." + QString(1001, '1') << "1"
                                                           << "0" << false << ""
                                                           << ""
                                                           << "2017-03-31";
        // 1e9 × 1000000000.5 is far above 1e14 yuan, the largest total the last row accepts. The
        // half night also gives no check-out.
        QTest::newRow("product beyond the money range") << "1000000000"
                                                        << "1000000000.5"
                                                        << "0" << false << ""
                                                        << ""
                                                        << "";
        // A product of the same size below zero is refused as well, so the range is bounded on
        // both sides.
        QTest::newRow("negative beyond the range") << "-1000000000"
                                                   << "1000000000.5"
                                                   << "0" << false << ""
                                                   << ""
                                                   << "";
        // 1e14 is the largest allowed amount, so adding a deposit of 100 overflows it.
        QTest::newRow("sum beyond the range") << "100000000000000"
                                              << "1"
                                              << "100" << true << ""
                                              << ""
                                              << "2017-03-31";
        // The exact upper bound is accepted. Its capital text comes from MoneyToCapital itself
        // rather than a written-out string.
        QTest::newRow("largest product")
            << "100000000000000"
            << "1"
            << "0" << true << "100000000000000.00" << MoneyToCapital(Money::FromYuan(100'000'000'000'000))
            << "2017-03-31";
    }

    void figures()
    {
        QFETCH(QString, price);
        QFETCH(QString, days);
        QFETCH(QString, deposit);
        QFETCH(bool, addDeposit);
        QFETCH(QString, total);
        QFETCH(QString, capital);
        QFETCH(QString, checkOut);
        const ReceiptFigures figures
            = CalculateReceiptFigures({price, deposit, days, addDeposit, QDate(2017, 3, 30)});
        // An empty expected total means Total must be absent, not zero.
        QCOMPARE(figures.Total.has_value(), !total.isEmpty());
        QCOMPARE(figures.TotalText, total);
        QCOMPARE(figures.TotalCapital, capital);
        QCOMPARE(figures.CheckOutDate.has_value(), !checkOut.isEmpty());
        if (figures.CheckOutDate)
            QCOMPARE(figures.CheckOutDate->toString("yyyy-MM-dd"), checkOut);
    }

    void numberKeys_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // Rows pair the edit's current text with the one key typed; only the first character of
        // "typed" is passed.
        QTest::newRow("digit") << "12"
                               << "3" << true;
        QTest::newRow("first point") << "12"
                                     << "." << true;
        // A second decimal point is refused while the text already holds one.
        QTest::newRow("second point") << "1.2"
                                      << "." << false;
        // Backspace is accepted so the operator can still delete.
        QTest::newRow("backspace") << "1.2"
                                   << "\b" << true;
        QTest::newRow("letter") << "12"
                                << "a" << false;
        // Minus is refused even on an empty edit, so negatives cannot be typed.
        QTest::newRow("minus") << ""
                               << "-" << false;
        QTest::newRow("enter") << "12"
                               << "\r" << false;
        // Only ASCII digits count; a full-width digit is refused.
        QTest::newRow("full-width digit") << ""
                                          << "３" << false;
    }

    void numberKeys()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QCOMPARE(AcceptsNumberKey(text, typed.at(0)), accepted);
    }

    void priceCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("parts");
        // The caption splits into the text before the sign, the sign, and the text after, with the
        // blanks around each trimmed.
        QTest::newRow("built in") << "房价(元)                             x                        天"
                                  << QStringList{"房价(元)", "x", "天"};
        QTest::newRow("shipped English")
            << "Price (yuan)                             x                        nights"
            << QStringList{"Price (yuan)", "x", "nights"};
        QTest::newRow("blanks around it")
            << "  Preis    x    Nächte  " << QStringList{"Preis", "x", "Nächte"};
        // Translators do not always keep the wide gaps.
        QTest::newRow("single blanks")
            << "Price per night x nights" << QStringList{"Price per night", "x", "nights"};
        // "×" and "*" are taken as the sign as well as "x".
        QTest::newRow("times sign") << "Rate × nights" << QStringList{"Rate", "×", "nights"};
        QTest::newRow("asterisk") << "Rate * nights" << QStringList{"Rate", "*", "nights"};
        // Without a sign the whole caption is the label, "x" is supplied as the sign, and the unit
        // is empty.
        QTest::newRow("no sign") << "Price" << QStringList{"Price", "x", ""};
        QTest::newRow("empty") << "" << QStringList{"", "x", ""};
    }

    void priceCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QStringList, parts);
        QCOMPARE(SplitPriceCaption(caption), parts);
    }

    void roomLookup()
    {
        TestAppDir app;
        RecordedMessages messages;
        // Three rooms, one of whose numbers contains an underscore.
        for (const char *values : {"'A101','88','100'", "'B202','128.5','200'", "'C10_','99','50'"})
            QVERIFY(ExecInsert(QString("insert into tb_Room(RoomNo,Price,Deposit) values(%1)").arg(values)));
        // "0" occurs in every room number; the first match returned is A101.
        QCOMPARE(LookupRoom("0")->RoomNo, QString("A101"));
        // Blanks are trimmed and letter case is ignored, so " b2 " finds B202.
        QCOMPARE(LookupRoom(" b2 ")->Price, QString("128.5"));
        // An empty text matches every room and again yields A101.
        QCOMPARE(LookupRoom("")->RoomNo, QString("A101"));
        QVERIFY(!LookupRoom("Z9").has_value());
        // The operator's % and _ act as wildcards; a quote is just a character.
        QCOMPARE(LookupRoom("B%2")->RoomNo, QString("B202"));
        // The quote only fails to match; the empty message list below shows no error was raised.
        QVERIFY(!LookupRoom("A'1").has_value());
        QVERIFY(messages->Messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestReceiptCalculation)
#include "tst_receiptcalculation.moc"
