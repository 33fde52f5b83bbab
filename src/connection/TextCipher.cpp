/*
 * Encodes and decodes the stored server password as hex text in a chained scheme that xors each
 * step with the key, and picks which key to use. Decoding undoes each step at the same key
 * position, using the previous encoded value as the seed, and reports input that is not hex
 * through ShowErrorReport.
 */
#include "TextCipher.h"

#include "common/MessageBoxes.h"
#include "core/IniHelper.h"

#include <QRandomGenerator>

#include <cctype>

namespace {
QString EffectiveKey(const QString &key)
{
    return key.isEmpty() ? Settings::BuiltInCipherKey : key;
}

bool IsPlainAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 127)
            return false;
    }
    return true;
}

QString Hex2(int value)
{
    // Always two upper-case digits, because every value passed here is below 256.
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

std::optional<int> HexValue(const QString &digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    // toInt takes a sign and "0x"; only bare hex digits are an encoded character.
    for (const QChar c : digits) {
        // toLatin1 gives 0 for a character outside Latin-1, and isxdigit rejects that.
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 127)
            return std::nullopt;
    }
    return ok ? std::optional<int>(value) : std::nullopt;
}
} // namespace

QString EncryptString(const QString &clear, const QString &key)
{
    const QString k = EffectiveKey(key);
    const int length = int(k.size());
    // The seed is new on each call, so the same password encodes differently each time it is
    // saved.
    int seed = int(QRandomGenerator::global()->bounded(256));
    QString output = Hex2(seed);
    int position = 0;
    for (const QChar c : clear) {
        // Example with seed 16 and key character 'k' (107): 'A' is 65, (65 + 16) % 255 = 81, 81
        // xor 107 = 58, written "3A", and 58 becomes the seed for the next character.
        int value = (int(c.unicode()) + seed) % 255;
        // The key position runs 1, 2, … up to its length and then starts again at 1, one step per
        // character.
        position = position < length ? position + 1 : 1;
        value ^= k.at(position - 1).unicode();
        output += Hex2(value);
        seed = value;
    }
    return output;
}

std::optional<QString> DecryptString(const QString &encoded, const QString &key)
{
    if (encoded.isEmpty())
        return QString();
    const QString k = EffectiveKey(key);
    const int length = int(k.size());
    const std::optional<int> first = HexValue(encoded.left(2));
    if (!first) {
        ShowErrorReport(QStringLiteral("DecryptString"), QStringLiteral("EConvertError"),
                        QStringLiteral("'%1' is not a valid integer value").arg(encoded.left(2)));
        return std::nullopt;
    }
    int seed = *first;
    QString output;
    int position = 0;
    for (qsizetype i = 2; i < encoded.size(); i += 2) {
        // An odd trailing digit is read as a one-digit value.
        const QString digits = encoded.mid(i, 2);
        const std::optional<int> value = HexValue(digits);
        if (!value) {
            ShowErrorReport(QStringLiteral("DecryptString"), QStringLiteral("EConvertError"),
                            QStringLiteral("'%1' is not a valid integer value").arg(digits));
            return std::nullopt;
        }
        position = position < length ? position + 1 : 1;
        // The code is the step taken back modulo 255. A 0 there is code 255, which the
        // encoding cannot tell from code 0 (no password holds one): code 255 after a seed
        // of 255 wraps around twice and lands there too.
        int text = ((*value ^ k.at(position - 1).unicode()) - seed) % 255;
        // In C++ the % can give a negative result. Example: 58 xor 107 = 81, and 81 - 16 = 65,
        // which is kept; with 5 after seed 200, 5 - 200 = -195, and adding 255 gives 60.
        text = text <= 0 ? text + 255 : text;
        output += QChar(char16_t(text));
        seed = *value;
    }
    return output;
}

QString SqlServerCipherKey()
{
    const QString stored = ReadSetting(Settings::SqlServerCipherKey);
    // A stored key with any character outside 1 to 127 is ignored, not partly used.
    return !stored.isEmpty() && IsPlainAscii(stored) ? stored : Settings::BuiltInCipherKey;
}
