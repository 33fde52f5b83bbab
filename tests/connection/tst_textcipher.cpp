// The encoded server password of Config.ini.
#include "common/Settings.h"
#include "connection/TextCipher.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

class TestTextCipher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrips_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<int>("encodedLength");
        QTest::addColumn<bool>("unchanged");
        // Each row's length is two hex digits for the seed plus two per character. "abc" gives 2 +
        // 2·3 = 8, the empty text only the seed's 2, and the 255 codes give 2 + 510.
        QTest::newRow("empty") << "" << 2 << true;
        QTest::newRow("three letters") << "abc" << 8 << true;
        QTest::newRow("longer than the key") << "p@ss word;with=signs'" << 44 << true;
        QString latin;
        for (int code = 1; code <= 255; ++code)
            latin += QChar(code);
        QTest::newRow("every code 1 to 255") << latin << 2 + 2 * 255 << true;
        // Five characters give 2 + 2·5 = 12. The two characters above 255 do not come back, but
        // the rest does.
        QTest::newRow("a Chinese character") << "密码abc" << 12 << false;
    }

    void roundTrips()
    {
        QFETCH(QString, clear);
        QFETCH(int, encodedLength);
        QFETCH(bool, unchanged);
        // Records every message shown during the row; a round trip must show none.
        RecordedMessages messages;
        const QString encoded = EncryptString(clear, Settings::BuiltInCipherKey);
        QCOMPARE(encoded.size(), encodedLength);
        // The encoded text may hold uppercase hex digits only.
        QVERIFY2(QRegularExpression("^[0-9A-F]*$").match(encoded).hasMatch(), qPrintable(encoded));
        const std::optional<QString> decoded = DecryptString(encoded, Settings::BuiltInCipherKey);
        QVERIFY(decoded.has_value());
        QCOMPARE(*decoded == clear, unchanged);
        if (!unchanged)
            QCOMPARE(decoded->mid(2), clear.mid(2)); // only the characters above 255 change
        QVERIFY(messages->Messages.isEmpty());
    }

    // The step of code 255 after a seed of 255 wraps around twice; the random seed makes it
    // rare, so it is written out here.
    void codeTwoFiftyFiveAfterSeedTwoFiftyFive()
    {
        const QString key = Settings::BuiltInCipherKey;
        // Seed FF followed by the code of the key's first character as two uppercase hex digits;
        // this pair must decode to the single character 255.
        const QString encoded
            = QStringLiteral("FF%1").arg(key.at(0).unicode(), 2, 16, QLatin1Char('0')).toUpper();
        // value_or("?") turns a failed decode into a visible mismatch.
        QCOMPARE(DecryptString(encoded, key).value_or("?"), QString(QChar(255)));
    }

    void theSeedMakesEverySaveDifferent()
    {
        QSet<QString> texts;
        // Twenty saves of the same text with an empty key; at least two must differ.
        for (int i = 0; i < 20; ++i)
            texts.insert(EncryptString("abc", QString()));
        QVERIFY(texts.size() > 1);
        // An empty key is the built-in one.
        for (const QString &text : texts)
            QCOMPARE(DecryptString(text, Settings::BuiltInCipherKey).value_or("?"), QString("abc"));
    }

    void theKeyIsThirteenAsciiCharacters()
    {
        QCOMPARE(Settings::BuiltInCipherKey.size(), 13);
        for (const QChar c : Settings::BuiltInCipherKey)
            QVERIFY(c.unicode() > 32 && c.unicode() < 127);
        // Text saved under another key must not decode to the same text under the built-in key.
        QVERIFY(DecryptString(EncryptString("abc", "OtherKey12345"), Settings::BuiltInCipherKey)
                != QString("abc"));
    }

    void textThatIsNotHexIsReported_data()
    {
        QTest::addColumn<QString>("encoded");
        // A non-hex pair may come first, come later, or be a sign or a blank; each must be
        // refused.
        QTest::newRow("letters") << "ZZ1234";
        QTest::newRow("bad pair later") << "A1B2G7";
        QTest::newRow("sign") << "A1-1";
        QTest::newRow("blank") << "A1 2";
    }

    void textThatIsNotHexIsReported()
    {
        QFETCH(QString, encoded);
        RecordedMessages messages;
        // Each refusal gives no value and exactly one message, which names the function.
        QVERIFY(!DecryptString(encoded, QString()).has_value());
        QCOMPARE(messages->Messages.size(), 1);
        QVERIFY(messages->Messages[0].Text.contains("函数名：DecryptString"));
    }

    void aSeedAloneOrAnOddDigitDecodes()
    {
        RecordedMessages messages;
        // A seed alone, and an empty text, decode to an empty string.
        QCOMPARE(DecryptString("7F", QString()).value_or("?"), QString());
        QCOMPARE(DecryptString("", QString()).value_or("?"), QString());
        // left(5) keeps the seed, one pair and a single odd digit; it still decodes and shows no
        // message.
        QVERIFY(DecryptString(EncryptString("ab", QString()).left(5), QString()).has_value());
        QVERIFY(messages->Messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTextCipher)
#include "tst_textcipher.moc"
