#include "ReceiptNumber.h"

#include "common/RecordId.h"
#include "connection/DatabaseChoice.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"

#include <QSqlQuery>

namespace {

// The stored switch is "-1" or "0"; any other whole number counts as its truth value and
// the words True/False as themselves. Anything else means off.
bool ParseSwitch(const QString &text)
{
    const QString trimmed = text.trimmed();
    bool isNumber = false;
    const long long number = trimmed.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    return trimmed.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}
} // namespace

RunningNumberStore &ReceiptRunningNumbers()
{
    if (RunningNumberStore *store = CurrentDatabase().RunningNumbers())
        return *store;
    // A process that chose its database without a store (a test, a tool) keeps the number
    // where a desk on the local file keeps it.
    static ConfigRunningNumber desk(ConfigFile);
    return desk;
}

std::optional<QString> StoredRunningNumber(bool lock)
{
    return ReceiptRunningNumbers().Read(lock);
}

bool StoreRunningNumber(const QString &running)
{
    return ReceiptRunningNumbers().Write(running);
}

ReceiptNumberSettings ReadReceiptNumberSettings()
{
    return ReadReceiptNumberSettings(StoredRunningNumber(false).value_or(QString()));
}

ReceiptNumberSettings ReadReceiptNumberSettings(const QString &storedRunning)
{
    ReceiptNumberSettings settings;
    settings.PreCustom = ReadSetting(Settings::ReceiptNOPreCustom).trimmed();
    settings.PreDate = ParseSwitch(ReadSetting(Settings::ReceiptNOPreDate));
    QString beginNum = storedRunning.trimmed();
    // A server whose counter was never set starts from this desk's own number (on the local
    // file that is where it was read from).
    if (!IsDigitsOnly(beginNum))
        beginNum = ReadSetting(Settings::ReceiptNOBeginNum).trimmed();
    if (IsDigitsOnly(beginNum))
        settings.BeginNum = beginNum;
    return settings;
}

bool WriteReceiptNumberSettings(const ReceiptNumberSettings &settings)
{
    const bool custom = WriteSetting(Settings::ReceiptNOPreCustom, settings.PreCustom.trimmed());
    const bool date = WriteSetting(Settings::ReceiptNOPreDate,
                                   settings.PreDate ? QStringLiteral("-1") : QStringLiteral("0"));
    const bool begin = StoreRunningNumber(settings.BeginNum.trimmed());
    return custom && date && begin;
}

QString ComposeReceiptNumber(const ReceiptNumberSettings &settings, const QDate &today)
{
    return settings.PreCustom + (settings.PreDate ? today.toString(QStringLiteral("yyMMdd")) : QString())
           + settings.BeginNum;
}

QString BuildReceiptNumber(const QDate &today)
{
    return ComposeReceiptNumber(ReadReceiptNumberSettings(), today);
}

QString NextRunningNumber(const QString &digits)
{
    // An unusable stored number counts as "0000001", as everywhere else.
    if (!IsDigitsOnly(digits))
        return QStringLiteral("0000002");
    QString next = digits;
    qsizetype i = next.size() - 1;
    while (i >= 0 && next.at(i) == QLatin1Char('9')) {
        next[i] = QLatin1Char('0');
        --i;
    }
    if (i < 0)
        next.prepend(QLatin1Char('1'));
    else
        next[i] = QChar(next.at(i).unicode() + 1);
    return next;
}

bool AdvanceReceiptNumber()
{
    const ReceiptNumberSettings settings = ReadReceiptNumberSettings();
    return StoreRunningNumber(NextRunningNumber(settings.BeginNum));
}

bool ReceiptNOExists(const QString &receiptNumber)
{
    const QString number = WellFormedText(receiptNumber);
    QSqlQuery query;
    if (!GetQuery(query, ReceiptNOExistsSql, {number, number.toLower(), number.toUpper()}))
        return false;
    return query.next();
}

namespace {

// The column compares by SQLite's NOCASE: ASCII letters fold, nothing else does.
QString FoldAscii(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return folded;
}

} // namespace

std::optional<FreeReceiptNumber> FindFreeReceiptNumber(const ReceiptNumberSettings &settings,
                                                       const QDate &today)
{
    ReceiptNumberSettings composed = settings;
    const QString prefix = ComposeReceiptNumber({settings.PreCustom, settings.PreDate, QString()}, today);
    const QString foldedPrefix = FoldAscii(prefix);
    QString running = IsDigitsOnly(settings.BeginNum) ? settings.BeginNum : QStringLiteral("0000001");
    // Only reading every stored number of a run proves it has no gap: neither SQLite's nor
    // PostgreSQL's B-tree keeps counts of its subtrees, so a bisection on counts over the
    // number range walks the same entries again at every step and costs more than this walk
    // (bench_free_number measures both).
    // A run that fills every number of a width goes on one digit wider, in a new range.
    for (int widths = 0; widths < 64; ++widths) {
        const qsizetype width = running.size();
        QSqlQuery query;
        if (!GetQuery(query,
                      SqlLines({QStringLiteral(" select ReceiptNO from tb_ReceiptMain "),
                                QStringLiteral(" where ReceiptNO >= ? and ReceiptNO <= ? "),
                                QStringLiteral(" order by ReceiptNO ")}),
                      {prefix + running, prefix + QString(width, QLatin1Char('9'))}))
            return std::nullopt;
        bool grew = false;
        while (query.next()) {
            const QString stored = FoldAscii(query.value(0).toString());
            if (stored.size() != prefix.size() + width || !stored.startsWith(foldedPrefix))
                continue;
            const QString digits = stored.mid(prefix.size());
            if (!IsDigitsOnly(digits) || digits < running)
                continue;
            if (digits > running)
                break;
            running = NextRunningNumber(running);
            if (running.size() != width) {
                grew = true;
                break;
            }
        }
        if (grew)
            continue;
        composed.BeginNum = running;
        const QString number = ComposeReceiptNumber(composed, today);
        // Letters beyond ASCII in the prefix may be stored in another case.
        if (ReceiptNOExists(number)) {
            running = NextRunningNumber(running);
            continue;
        }
        return FreeReceiptNumber{number, running};
    }
    return std::nullopt;
}
