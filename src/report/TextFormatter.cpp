/*
 * Expands bracketed references in template text into field values of registered data sets, the
 * page number or the page count, and formats values as numbers or date-times. Expand scans for
 * bracket pairs and hands each inner text to Resolve. Resolve handles Page and Pages, splits the
 * name from an optional format at the first colon, checks the dotted name, and reads the value
 * through FieldValue. Each data set keeps its own current row, set with SetRow, and SetPage sets
 * the page numbers; both are read at expansion time. FormatValue first turns a value into plain
 * text, then applies a number format by arithmetic on decimal digit strings, or a date-time format
 * through QDateTime.
 */
#include "TextFormatter.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace {

// True for a non-empty run of ASCII letters, underscores and digits with no leading digit:
// "mRoomNo" passes, while "2x" and any non-ASCII text fail, so such brackets stay literal.
bool IsIdentifier(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        // A digit is accepted only after the first character.
        if (!letter && !(c >= u'0' && c <= u'9' && i > 0))
            return false;
    }
    return true;
}

// Qualifies only a non-empty format made solely of '0', '#', ',' and '.': "#,##0.00" does, "HH:mm"
// does not.
bool IsNumberFormat(const QString &format)
{
    for (const QChar c : format)
        if (c != u'0' && c != u'#' && c != u',' && c != u'.')
            return false;
    return !format.isEmpty();
}

// Splits "-12.5" into its sign and digits; false for anything that is not a plain decimal.
bool SplitDecimal(const QString &text, bool &negative, QString &whole, QString &fraction)
{
    const QString trimmed = text.trimmed();
    qsizetype position = 0;
    negative = false;
    // One leading sign is accepted; '+' leaves negative false.
    if (position < trimmed.size() && (trimmed[position] == u'-' || trimmed[position] == u'+')) {
        negative = trimmed[position] == u'-';
        ++position;
    }
    whole.clear();
    fraction.clear();
    bool point = false;
    for (; position < trimmed.size(); ++position) {
        const QChar c = trimmed[position];
        // A second point falls through to the rejecting branch, so "1.2.3" fails.
        if (c == u'.' && !point)
            point = true;
        else if (c >= u'0' && c <= u'9')
            (point ? fraction : whole) += c;
        else
            return false;
    }
    // A lone sign or lone point fails; ".5" succeeds with an empty whole part.
    return !whole.isEmpty() || !fraction.isEmpty();
}

// Adds one to a string of decimal digits; true when it carried out of the front.
bool Increment(QString &digits)
{
    // Walks from the last digit, turning nines to zeros while carrying: "199" becomes "200" and
    // returns false, "99" becomes "00" and returns true. An empty string returns true at once.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            return false;
        }
    }
    return true;
}

QString FormatNumber(const QString &plain, const QString &format)
{
    bool negative = false;
    QString whole;
    QString fraction;
    // Text that is not a plain decimal, such as a name, comes back unchanged.
    if (!SplitDecimal(plain, negative, whole, fraction))
        return plain;
    const qsizetype point = format.indexOf(u'.');
    const QString wholeFormat = point < 0 ? format : format.left(point);
    const QString fractionFormat = point < 0 ? QString() : format.mid(point + 1);
    const bool grouped = wholeFormat.contains(u',');
    // Only '0' digits set a minimum; in the fraction, '#' adds optional places up to the maximum.
    const qsizetype minimumWhole = wholeFormat.count(u'0');
    const qsizetype minimumFraction = fractionFormat.count(u'0');
    const qsizetype maximumFraction = minimumFraction + fractionFormat.count(u'#');

    // Exactly as written, half away from zero: amounts must match what was stored.
    if (fraction.size() > maximumFraction) {
        // The first dropped digit decides. "2.345" under "0.00" truncates to "34", rounds to "35"
        // and gives "2.35". "9.995" carries through the fraction into the whole part and gives
        // "10.00". Under "0", "2.5" has an empty fraction to increment, which carries into the
        // whole part and gives "3".
        const bool roundUp = fraction[maximumFraction] >= u'5';
        fraction.truncate(maximumFraction);
        if (roundUp && Increment(fraction) && Increment(whole))
            whole.prepend(u'1');
    }
    // Optional places lose trailing zeros: "1.50" under "0.##" gives "1.5".
    while (fraction.size() > minimumFraction && fraction.endsWith(u'0'))
        fraction.chop(1);
    while (fraction.size() < minimumFraction)
        fraction += u'0';
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    // With no '0' in the whole format, a zero whole part vanishes: "0.5" under "#.##" gives ".5".
    if (whole == u"0" && minimumWhole == 0)
        whole.clear();
    while (whole.size() < minimumWhole)
        whole.prepend(u'0');
    // A comma goes in every three digits from the right: "1234567" becomes "1,234,567".
    if (grouped)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');

    // Keeps the sign off a result that rounded to zero, so "-0.001" under "0.00" gives "0.00".
    bool zero = true;
    for (const QChar c : whole + fraction)
        zero = zero && (c == u'0' || c == u',');
    QString result = whole;
    if (!fraction.isEmpty())
        result += u'.' + fraction;
    // For example, "0" under "#" empties every part and is printed as "0".
    if (result.isEmpty())
        result = QStringLiteral("0");
    return negative && !zero ? u'-' + result : result;
}

// A native date-time is kept as it is, and a date becomes midnight UTC. Text must start with
// yyyy-MM-dd, optionally followed by a space or 'T' and a time with or without seconds. Anything
// else gives an invalid result.
QDateTime ParseDateTime(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
    const QString text = value.toString().trimmed();
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return QDateTime();
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    // Indexing is in range here: a valid ten-character date with more text after it means the size
    // is above ten.
    if (text[10] != u' ' && text[10] != u'T')
        return QDateTime();
    const QString timeText = text.mid(11);
    QTime time = QTime::fromString(timeText, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(timeText, QStringLiteral("HH:mm"));
    return time.isValid() ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

} // namespace

void TextFormatter::AddDataSet(const DataSet *set)
{
    // A null set is ignored. Adding a set twice makes two entries, and lookups use the first.
    if (set)
        FSources.append({set, 0});
}

void TextFormatter::SetRow(const QString &dataSet, int row)
{
    // The name matches without regard to case, and every matching source moves. An unknown name
    // changes nothing.
    for (Source &source : FSources)
        if (source.Set->Name().compare(dataSet, Qt::CaseInsensitive) == 0)
            source.Row = row;
}

void TextFormatter::SetPage(int page, int pages)
{
    FPage = page;
    FPages = pages;
}

QVariant TextFormatter::FieldValue(QStringView dataSet, QStringView field) const
{
    // The first source with a matching name wins. When none matches, the result is a null
    // QVariant.
    for (const Source &source : FSources)
        if (source.Set->Name().compare(dataSet, Qt::CaseInsensitive) == 0)
            return source.Set->Value(source.Row, source.Set->FieldIndex(field.toString()));
    return QVariant();
}

QVariant TextFormatter::Value(const QString &reference) const
{
    // Splits at the first dot, so "s.Logo" reads field "Logo" of set "s". Unlike Resolve, it does
    // not check the parts as identifiers.
    const qsizetype dot = reference.indexOf(u'.');
    if (dot < 0)
        return QVariant();
    return FieldValue(QStringView(reference).left(dot), QStringView(reference).mid(dot + 1));
}

// Returning false makes Expand keep the bracket as written. On success, the value is appended to
// text.
bool TextFormatter::Resolve(QStringView reference, QString &text, const QString &defaultFormat) const
{
    if (reference.compare(u"Page", Qt::CaseInsensitive) == 0) {
        text += QString::number(FPage);
        return true;
    }
    if (reference.compare(u"Pages", Qt::CaseInsensitive) == 0) {
        text += QString::number(FPages);
        return true;
    }
    // The first colon ends the name, so a format may itself hold colons: "d.mCheckIn:HH:mm" gives
    // format "HH:mm".
    const qsizetype colon = reference.indexOf(u':');
    const QStringView name = colon < 0 ? reference : reference.left(colon);
    const qsizetype dot = name.indexOf(u'.');
    if (dot < 0 || !IsIdentifier(name.left(dot)) || !IsIdentifier(name.mid(dot + 1)))
        return false;
    // A trailing colon gives an empty format, which prints the plain value even when a default
    // exists.
    const QString format = colon < 0 ? defaultFormat : reference.mid(colon + 1).toString();
    text += FormatValue(FieldValue(name.left(dot), name.mid(dot + 1)), format);
    return true;
}

QString TextFormatter::Expand(const QString &text, const QString &defaultFormat) const
{
    // Text without any '[' is returned without scanning.
    if (!text.contains(u'['))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(u'[', position);
        if (open < 0)
            break;
        result += QStringView(text).mid(position, open - position);
        const qsizetype close = text.indexOf(u']', open + 1);
        // "[a[d.x]" has another '[' before the first ']', so the first '[' is copied literally and
        // "[d.x]" still expands.
        const qsizetype nextOpen = text.indexOf(u'[', open + 1);
        if (close < 0 || (nextOpen >= 0 && nextOpen < close)
            || !Resolve(QStringView(text).mid(open + 1, close - open - 1), result, defaultFormat)) {
            // Only the '[' is emitted. Scanning resumes just after it, so the rest is copied by
            // later passes.
            result += u'[';
            position = open + 1;
            continue;
        }
        position = close + 1;
    }
    result += QStringView(text).mid(position);
    return result;
}

QString TextFormatter::PlainText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Shortest round-trip digits in fixed notation: 12.0 gives "12" and 0.1 gives "0.1", never
        // an exponent, which SplitDecimal could not read.
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value.toString();
    }
}

QString TextFormatter::FormatValue(const QVariant &value, const QString &format)
{
    const QString plain = PlainText(value);
    // An empty format or an empty value returns the plain text.
    if (format.isEmpty() || plain.isEmpty())
        return plain;
    if (IsNumberFormat(format))
        return FormatNumber(plain, format);
    // The date path parses the original value, not the plain text, so QDate and QDateTime values
    // need no round trip through text.
    const QDateTime moment = ParseDateTime(value);
    return moment.isValid() ? moment.toString(format) : plain;
}
