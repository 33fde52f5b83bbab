#pragma once

#include "common/ReceiptRecords.h"
#include "masterdata/CurrentUser.h"
#include "receipts/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// What the receipt editor holds when the operator adds or changes a receipt, as typed.
struct ReceiptEditorValues
{
    QString ReceiptNO;
    QString RoomNo;
    QString Price;
    QString Deposit;
    QString Days;
    QString CheckInDate;
    QString CheckInTime;
    QString CheckOutDate;
    QString CheckOutTime;
    QString Payee;
    QString Total;    // "0.00" form, written by the editor
    QString TotalBig; // in capitals, written by the editor
    QString Remark;
};

// One row of the guest grid: its row number (1 to 6) and its cells as typed.
struct GuestRow
{
    int Row = 0;
    TGuest Guest;
};

struct GatheredReceipt
{
    std::optional<TReceiptMain> Receipt;
    QString Error; // names the field and the text when a number cannot be read
};

// The receipt as it will be stored: issued now, charge = price × nights, the deposit in
// capitals and the nine amount places cut from the total in capitals. A price, deposit
// or nights text that is not a number gives no receipt and a message naming it.
GatheredReceipt GatherReceipt(const ReceiptEditorValues &values, const QDateTime &now);

// The guests worth storing: rows whose name is not blank, every cell trimmed.
QList<GuestRow> GuestsToStore(const QList<GuestRow> &rows);

// The single statements. Each returns what the database said; the callers below make
// them one transaction.
bool InsertReceiptMain(const TReceiptMain &receipt);
bool InsertReceiptDetails(const QString &receiptNumber, const QList<GuestRow> &guests);

struct StoreResult
{
    bool Stored = false;
    QString ReceiptNO; // the number the receipt was stored under
    QString Message;   // why not, in the operator's words; empty when stored
    // The connection went while the server answered, and could not be had again to ask
    // what it kept: the history must be checked before the stay is entered again.
    bool OutcomeUnknown = false;
};

// A write whose commit went unanswered because the connection went: found kept or not
// after connecting again, or not to be found out.
inline const QString LostAddKeptText
    = QStringLiteral("保存时与数据库服务器的连接断开了。重新连接后查明：收据已保存为 %1。");
inline const QString LostAddNotKeptText
    = QStringLiteral("保存时与数据库服务器的连接断开了。重新连接后查明：收据没有保存，请再保存一次。");
inline const QString LostAddUnknownText
    = QStringLiteral("保存时与数据库服务器的连接断开了，无法确认收据是否已经保存。请先在收据记录中查找这张收"
                     "据，再决定是否重新录入。");
inline const QString LostChangeKeptText
    = QStringLiteral("保存修改时与数据库服务器的连接断开了。重新连接后查明：修改已保存。");
inline const QString LostChangeNotKeptText
    = QStringLiteral("保存修改时与数据库服务器的连接断开了。重新连接后查明：修改没有保存，原收据保持不变。");
inline const QString LostChangeUnknownText
    = QStringLiteral("保存修改时与数据库服务器的连接断开了，无法确认修改是否已经保存。请先在收据记录中查看这"
                     "张收据，再决定是否重新修改。");
inline const QString LostDeleteKeptText
    = QStringLiteral("删除时与数据库服务器的连接断开了。重新连接后查明：收据已删除。");
inline const QString LostDeleteNotKeptText
    = QStringLiteral("删除时与数据库服务器的连接断开了。重新连接后查明：收据没有删除。");
inline const QString LostDeleteUnknownText
    = QStringLiteral("删除时与数据库服务器的连接断开了，无法确认收据是否已经删除。请先在收据记录中查看。");

// Adds a receipt with its guests in one transaction. A number that is stored already (in
// any letter case) is replaced by the first composed number from the running number on
// that is free; the running number then moves past the number used, in one write of the
// configuration. Nothing is stored when it fails. When the configuration cannot be
// written the receipt stays stored, Message says the number was not advanced and the
// operator is told so.
StoreResult AddReceipt(TReceiptMain receipt, const QList<GuestRow> &guests);

inline const QString NumberNotAdvancedText = QStringLiteral(
    "收据已保存，但配置文件 Config.ini 无法写入，收据编号没有前进。请检查 Data 文件夹的写入权限和磁盘空间。");

// Replaces the stored receipt loadedNumber by the gathered one in one transaction: when
// anything fails, the stored receipt stays exactly as it was. Only an administrator may:
// user must be the logged-in account, and its role is the one stored now (see
// VerifiedOperator). A number that belongs to another stored receipt is refused.
StoreResult ChangeReceipt(const TCurrentUser &user, const QString &loadedNumber, const TReceiptMain &receipt,
                          const QList<GuestRow> &guests);

// Deleting is for administrators only, decided as for ChangeReceipt; a receipt goes with
// its guests.
StoreResult DeleteReceiptAs(const TCurrentUser &user, const QString &receiptNumber);
StoreResult DeleteAllReceiptsAs(const TCurrentUser &user);

// A write that gave up waiting for another desk storing at the same moment.
inline const QString BusyText
    = QStringLiteral("另一台电脑正在保存收据，请稍后重试。这次没有保存，填写的内容保持不变。");

inline const QString EditRefusedText = QStringLiteral("只有管理员才能修改收据！");
inline const QString DeleteRefusedText = QStringLiteral("只有管理员才能删除收据！");

// The guests of a stored receipt in the order they were stored.
std::optional<QList<TGuest>> LoadReceiptGuests(const QString &receiptNumber);
