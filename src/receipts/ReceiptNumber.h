#pragma once

#include "dataaccess/Database.h"

#include <QDate>
#include <QString>

#include <optional>

// A receipt number is the custom prefix, then (when switched on) the date "yyMMdd" of the
// moment it is composed, then the running number, all kept in the configuration file.
// Desks sharing a server keep the running number there instead (tb_Counter), so that
// none gives a number another has given; the prefixes stay each desk's own.
struct ReceiptNumberSettings
{
    QString PreCustom; // "" when the custom prefix is off
    bool PreDate = false;
    QString BeginNum = QStringLiteral("0000001");
};

// Missing or unusable stored values read as: no custom prefix, no date prefix, running
// number "0000001" (on a server whose counter was never set: this desk's own number).
ReceiptNumberSettings ReadReceiptNumberSettings();
// The same with the running number already read from its store (an add reads it locked).
ReceiptNumberSettings ReadReceiptNumberSettings(const QString &storedRunning);
bool WriteReceiptNumberSettings(const ReceiptNumberSettings &settings);

// Where the running number is kept: the database's own store (a server's tb_Counter, the
// desk's Config.ini for the local file).
RunningNumberStore &ReceiptRunningNumbers();

// The running number as stored, unchecked: the desk's setting, or the server's counter
// (lock: with the row locked until the transaction ends, so that another desk adding at
// the same moment waits for this one). nullopt when the server could not be read.
std::optional<QString> StoredRunningNumber(bool lock);
// Stores the running number where StoredRunningNumber reads it.
bool StoreRunningNumber(const QString &running);

QString ComposeReceiptNumber(const ReceiptNumberSettings &settings, const QDate &today);
QString BuildReceiptNumber(const QDate &today = QDate::currentDate());

// The running number plus one, keeping its width and growing when it must: "0000099"
// gives "0000100", "999" gives "1000". Any number of digits; never overflows.
QString NextRunningNumber(const QString &digits);
// Writes the running number plus one; false when the configuration could not be written.
bool AdvanceReceiptNumber();

// Whether a stored receipt has this number, in any letter case. Answered from the index
// of the numbers, so its cost does not grow with the number of receipts.
bool ReceiptNOExists(const QString &receiptNumber);
// The statement behind ReceiptNOExists, with its three values (the number as typed, lower-
// and upper-cased), for a look at how the database runs it.
inline const QString ReceiptNOExistsSql
    = QStringLiteral(" select 1 from tb_ReceiptMain where ReceiptNO in (?, ?, ?) limit 1");

struct FreeReceiptNumber
{
    QString ReceiptNO;     // the composed number
    QString RunningNumber; // its running part
};

// The first composed number at or after the running number of settings that no stored
// receipt has. The stored numbers from the running number on are read in one pass along
// the index and the read stops at the first gap, however far the running number lags.
// nullopt when the database could not be read.
std::optional<FreeReceiptNumber> FindFreeReceiptNumber(const ReceiptNumberSettings &settings,
                                                       const QDate &today);
