#include "ReceiptStore.h"

#include "common/RecordId.h"
#include "core/IniHelper.h"
#include "dataaccess/ADOHelper.h"
#include "dataaccess/ChangeWatch.h"
#include "dataaccess/FailureReason.h"
#include "localisation/LanguageHelper.h"
#include "receipts/ChineseCapital.h"
#include "receipts/ReceiptNumber.h"

#include <QSqlRecord>

#include <functional>

namespace {

std::optional<Money> ReadNumber(const QString &field, const QString &text, QString &error)
{
    const std::optional<Money> value = Money::Parse(text);
    if (!value && error.isEmpty())
        error = TranslateText(QStringLiteral("%1“%2”不是有效的数字，收据没有保存。"))
                    .arg(TranslateText(field), text.left(200));
    // The key filter keeps the minus sign out of the fields, but not a pasted text.
    if (value && Money::IsNegativeText(text) && error.isEmpty())
        error = TranslateText(QStringLiteral("%1“%2”不能是负数，收据没有保存。"))
                    .arg(TranslateText(field), text.left(200));
    return value;
}

// Every text of the receipt as it will be stored, so that what is reported back (the
// number above all) is what a later search finds.
TReceiptMain StorableReceipt(TReceiptMain receipt)
{
    for (QString *text :
         {&receipt.ReceiptNO, &receipt.ReceiptDate, &receipt.Room.RoomNo, &receipt.Room.DepositBig,
          &receipt.CheckIn, &receipt.CheckOut, &receipt.Payee, &receipt.TotalBig, &receipt.Remark})
        *text = WellFormedText(*text);
    for (QString &place : receipt.TotalBigPlaces)
        place = WellFormedText(place);
    return receipt;
}

bool DeleteReceipt(const QString &receiptNumber)
{
    // The search entry first: it is made from the rows about to go.
    if (!UnindexReceiptForSearch(receiptNumber))
        return false;
    const std::optional<int> main
        = ExecCommand(QStringLiteral(" delete from tb_ReceiptMain where ReceiptNO=?"), {receiptNumber});
    const std::optional<int> details
        = ExecCommand(QStringLiteral(" delete from tb_ReceiptDetail where ReceiptNO=?"), {receiptNumber});
    return main.value_or(0) > 0 && details.has_value();
}

bool DeleteAllReceipts()
{
    if (!ClearReceiptSearch())
        return false;
    const std::optional<int> main = ExecCommand(QStringLiteral(" delete from tb_ReceiptMain"));
    const std::optional<int> details = ExecCommand(QStringLiteral(" delete from tb_ReceiptDetail"));
    return main.has_value() && details.has_value();
}

bool IsVerifiedAdministrator(const TCurrentUser &claimed)
{
    const std::optional<TCurrentUser> verified = VerifiedOperator(claimed);
    return verified && verified->IsAdministrator();
}

const QString StoreFailedText = QStringLiteral("收据没有保存，请检查后重试。");

// The message with the reason the database gave, when it gave one the operator can act on.
// Another desk holding the database past the wait is no fault to check for: the operator
// only has to try again, with what is typed still in the editor.
QString WithReason(const QString &message)
{
    if (LastFailureWasBusy())
        return BusyText;
    const QString reason = LastFailureReason();
    return reason.isEmpty() ? message : message + QStringLiteral("（原因：%1）").arg(reason);
}

// Why a delete was not done when the rights check said no: a check the database could not
// answer (a lost server, an unreadable page) is no refusal of the right.
QString DeleteNotDoneText()
{
    return LastFailureReason().isEmpty() ? DeleteRefusedText : WithReason(QStringLiteral("收据没有删除。"));
}

// Another desk may have stored a receipt under the typed number since it was shown: the
// receipt then gets the next free number, and the running number moves on past that.
bool MoveToFreeNumber(TReceiptMain &receipt, const ReceiptNumberSettings &settings, QString &nextRunning)
{
    if (!ReceiptNOExists(receipt.ReceiptNO))
        return true;
    const std::optional<FreeReceiptNumber> free = FindFreeReceiptNumber(settings, QDate::currentDate());
    if (!free)
        return false;
    receipt.ReceiptNO = free->ReceiptNO;
    nextRunning = NextRunningNumber(free->RunningNumber);
    return true;
}

// The connection went while the server answered the commit: connect again, wait until the
// lost session is over, then read what it left. The operator is told which of the three it
// is, so that a stay is neither entered twice nor taken for stored when it is not.
enum class LostCommit { Kept, NotKept, Unknown };

LostCommit SettleWrite()
{
    const std::optional<bool> kept = SettleLostCommit();
    if (!kept)
        return LostCommit::Unknown;
    return *kept ? LostCommit::Kept : LostCommit::NotKept;
}

void ReportSettled(StoreResult &result, LostCommit outcome, const QString &kept, const QString &notKept,
                   const QString &unknown)
{
    result.Stored = outcome == LostCommit::Kept;
    result.OutcomeUnknown = outcome == LostCommit::Unknown;
    result.Message = outcome == LostCommit::Kept ? kept : outcome == LostCommit::NotKept ? notKept : unknown;
    ShowInfoBox(result.Message);
}

} // namespace

GatheredReceipt GatherReceipt(const ReceiptEditorValues &values, const QDateTime &now)
{
    GatheredReceipt gathered;
    QString error;
    const std::optional<Money> price = ReadNumber(QStringLiteral("房价"), values.Price, error);
    const std::optional<Money> deposit = ReadNumber(QStringLiteral("押金"), values.Deposit, error);
    const std::optional<Money> days = ReadNumber(QStringLiteral("天数"), values.Days, error);
    ReadNumber(QStringLiteral("合计金额"), values.Total, error); // stored from its text, rounded once
    if (!error.isEmpty()) {
        gathered.Error = error;
        return gathered;
    }
    // Each rounded to fen once, from every digit typed.
    const std::optional<Money> charge = Money::ChargeOfTexts(values.Price, values.Days);
    const std::optional<Money> depositFen = Money::ParseToFen(values.Deposit);
    const std::optional<Money> totalFen = Money::ParseToFen(values.Total);
    if (!depositFen || !totalFen) {
        gathered.Error = TranslateText(QStringLiteral("金额超出了范围，收据没有保存。"));
        return gathered;
    }
    if (!charge) {
        gathered.Error = QStringLiteral("房费（房价“%1” × 天数“%2”）超出了金额的范围，收据没有保存。")
                             .arg(values.Price.left(200), values.Days.left(200));
        return gathered;
    }
    TReceiptMain receipt;
    receipt.ReceiptNO = values.ReceiptNO;
    receipt.ReceiptDate = now.toString(DateTimeFormat);
    receipt.Room.RoomNo = values.RoomNo;
    receipt.Room.Price = price->ToPlainText();
    receipt.Room.Deposit = deposit->ToPlainText();
    receipt.Room.DepositBig = MoneyToCapital(*depositFen);
    receipt.Days = days->ToPlainText();
    receipt.Charge = charge->ToPlainText();
    receipt.CheckIn = values.CheckInDate + QLatin1Char(' ') + values.CheckInTime;
    receipt.CheckOut = values.CheckOutDate + QLatin1Char(' ') + values.CheckOutTime;
    receipt.Payee = values.Payee;
    receipt.Total = totalFen->ToText();
    receipt.TotalBig = values.TotalBig;
    const QStringList places = AmountPlaces(values.TotalBig);
    for (int i = 0; i < 9; ++i)
        receipt.TotalBigPlaces[i] = places[i];
    receipt.Remark = values.Remark;
    gathered.Receipt = receipt;
    return gathered;
}

QList<GuestRow> GuestsToStore(const QList<GuestRow> &rows)
{
    QList<GuestRow> guests;
    for (const GuestRow &row : rows) {
        if (row.Guest.Name.trimmed().isEmpty())
            continue;
        GuestRow guest = row;
        guest.Guest.Name = row.Guest.Name.trimmed();
        guest.Guest.Phone = row.Guest.Phone.trimmed();
        guest.Guest.IDCard = row.Guest.IDCard.trimmed();
        guest.Guest.PlateNo = row.Guest.PlateNo.trimmed();
        guest.Guest.Address = row.Guest.Address.trimmed();
        guest.Guest.VIP = row.Guest.VIP.trimmed();
        guests.append(guest);
    }
    return guests;
}

bool InsertReceiptMain(const TReceiptMain &receipt)
{
    // The amounts were read as numbers when the receipt was gathered; every value is bound.
    QVariantList values{receipt.ReceiptNO, receipt.ReceiptDate, receipt.Room.RoomNo};
    const auto amount = [](const QString &text) -> std::optional<QVariant> {
        const std::optional<Money> money = Money::Parse(text);
        if (!money)
            return std::nullopt;
        return QVariant(double(money->Units()) / double(Money::UnitsPerYuan));
    };
    const std::optional<QVariant> deposit = amount(receipt.Room.Deposit);
    const std::optional<QVariant> price = amount(receipt.Room.Price);
    const std::optional<QVariant> days = amount(receipt.Days);
    const std::optional<QVariant> charge = amount(receipt.Charge);
    const std::optional<QVariant> total = amount(receipt.Total);
    if (!deposit || !price || !days || !charge || !total)
        return false;
    values << *deposit << receipt.Room.DepositBig << *price << *days << *charge << receipt.CheckIn
           << receipt.CheckOut << receipt.Payee << *total << receipt.TotalBig;
    for (int place = 9; place >= 1; --place)
        values.append(receipt.TotalBigPlaces[place - 1]);
    values.append(receipt.Remark);
    return ExecSql(
        SqlLines({QStringLiteral(" insert into tb_ReceiptMain ( "),
                  QStringLiteral(" ReceiptNO, ReceiptDate, RoomNo, Deposit, DepositBig, Price, Days, "
                                 "Charge, CheckIn, CheckOut, Payee, Total, TotalBig, "),
                  QStringLiteral(" TotalBig9, TotalBig8, TotalBig7, TotalBig6, TotalBig5, TotalBig4, "
                                 "TotalBig3, TotalBig2, TotalBig1, Remark "),
                  QStringLiteral(" ) values ( ?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,? )")}),
        values);
}

bool InsertReceiptDetails(const QString &receiptNumber, const QList<GuestRow> &guests)
{
    const QString sql
        = SqlLines({QStringLiteral(" insert into tb_ReceiptDetail ( "),
                    QStringLiteral(" [index], ReceiptNO, Name, Phone, IDCard, PlateNo, Address, VIP "),
                    QStringLiteral(" ) values ( ?,?,?,?,?,?,?,? )")});
    for (const GuestRow &row : guests) {
        const TGuest &guest = row.Guest;
        if (!ExecSql(sql, {row.Row, receiptNumber, guest.Name, guest.Phone, guest.IDCard, guest.PlateNo,
                           guest.Address, guest.VIP}))
            return false;
    }
    return true;
}

StoreResult AddReceipt(TReceiptMain receipt, const QList<GuestRow> &guests)
{
    StoreResult result;
    if (DatabaseIsDamaged()) {
        result.Message = DamagedDatabaseText;
        return result;
    }
    if (!TestConnection(3)) {
        result.Message = QStringLiteral("连接数据库失败");
        return result;
    }
    receipt = StorableReceipt(receipt);
    RememberFailure(QSqlError());
    const QList<GuestRow> stored = GuestsToStore(guests);
    RunningNumberStore &counter = ReceiptRunningNumbers();
    QString nextRunning;
    // The number is chosen inside the write transaction: another desk adding at the same
    // moment waits (on a shared counter: for its row), and then sees this receipt's number
    // as taken. A counter that moves with the transaction moves in it, so a failed add
    // gives no number away.
    result.Stored = RunInTransaction([&] {
        const std::optional<QString> counted = counter.Read(true);
        if (!counted)
            return false;
        const ReceiptNumberSettings settings = ReadReceiptNumberSettings(*counted);
        nextRunning = NextRunningNumber(settings.BeginNum);
        return MoveToFreeNumber(receipt, settings, nextRunning) && InsertReceiptMain(receipt)
               && InsertReceiptDetails(receipt.ReceiptNO, stored) && IndexReceiptForSearch(receipt.ReceiptNO)
               && (!counter.MovesWithTransaction() || counter.Write(nextRunning))
               && AnnounceReceiptChange({ReceiptNotice::Stored, receipt.ReceiptNO});
    });
    if (!result.Stored && CommitReplyLost()) {
        ReportSettled(result, SettleWrite(), TranslateText(LostAddKeptText).arg(receipt.ReceiptNO),
                      LostAddNotKeptText, LostAddUnknownText);
        if (result.Stored)
            result.ReceiptNO = receipt.ReceiptNO;
        return result;
    }
    if (!result.Stored) {
        result.Message = WithReason(StoreFailedText);
        return result;
    }
    result.ReceiptNO = receipt.ReceiptNO;
    if (!counter.MovesWithTransaction() && !counter.Write(nextRunning)) {
        // The receipt is stored; only the number shown for the next one may be taken.
        result.Message = NumberNotAdvancedText;
        ShowInfoBox(result.Message);
    }
    return result;
}

StoreResult ChangeReceipt(const TCurrentUser &user, const QString &loadedNumber, const TReceiptMain &typed,
                          const QList<GuestRow> &guests)
{
    const TReceiptMain receipt = StorableReceipt(typed);
    StoreResult result;
    const QString notChanged = QStringLiteral("修改没有保存，原收据保持不变。");
    RememberFailure(QSqlError());
    if (!IsVerifiedAdministrator(user)) {
        // A rights check the database could not answer (a lost server) is no refusal.
        result.Message = LastFailureReason().isEmpty() ? EditRefusedText : WithReason(notChanged);
        return result;
    }
    if (loadedNumber.isEmpty() || loadedNumber == QLatin1String("0")) {
        result.Message = QStringLiteral("请先双击收据记录，载入要修改的收据。");
        return result;
    }
    if (DatabaseIsDamaged()) {
        result.Message = DamagedDatabaseText;
        return result;
    }
    if (!TestConnection(3)) {
        result.Message = QStringLiteral("连接数据库失败");
        return result;
    }
    if (!ReceiptNOExists(loadedNumber)) {
        result.Message = QStringLiteral("收据“%1”已不存在，不能修改。").arg(loadedNumber);
        return result;
    }
    // The new number may only be the loaded one (in any letter case) or a free one.
    if (receipt.ReceiptNO.compare(loadedNumber, Qt::CaseInsensitive) != 0
        && ReceiptNOExists(receipt.ReceiptNO)) {
        result.Message
            = QStringLiteral("收据编号“%1”已属于另一张收据，不能保存修改。").arg(receipt.ReceiptNO);
        return result;
    }
    const QList<GuestRow> stored = GuestsToStore(guests);
    RememberFailure(QSqlError());
    result.Stored = RunInTransaction([&] {
        return DeleteReceipt(loadedNumber) && InsertReceiptMain(receipt)
               && InsertReceiptDetails(receipt.ReceiptNO, stored) && IndexReceiptForSearch(receipt.ReceiptNO)
               && AnnounceReceiptChange({ReceiptNotice::Removed, loadedNumber})
               && AnnounceReceiptChange({ReceiptNotice::Stored, receipt.ReceiptNO});
    });
    if (!result.Stored && CommitReplyLost()) {
        ReportSettled(result, SettleWrite(), LostChangeKeptText, LostChangeNotKeptText,
                      LostChangeUnknownText);
        if (result.Stored)
            result.ReceiptNO = receipt.ReceiptNO;
        return result;
    }
    if (!result.Stored) {
        result.Message = WithReason(notChanged);
        return result;
    }
    result.ReceiptNO = receipt.ReceiptNO;
    return result;
}

StoreResult DeleteReceiptAs(const TCurrentUser &user, const QString &receiptNumber)
{
    StoreResult result;
    // The file is not written once found damaged; that, not the rights, is the answer.
    if (DatabaseIsDamaged()) {
        result.Message = DamagedDatabaseText;
        return result;
    }
    RememberFailure(QSqlError());
    if (!IsVerifiedAdministrator(user)) {
        result.Message = DeleteNotDoneText();
        return result;
    }
    result.Stored = RunInTransaction([&] {
        return DeleteReceipt(receiptNumber) && AnnounceReceiptChange({ReceiptNotice::Removed, receiptNumber});
    });
    result.ReceiptNO = receiptNumber;
    if (!result.Stored && CommitReplyLost())
        ReportSettled(result, SettleWrite(), LostDeleteKeptText, LostDeleteNotKeptText,
                      LostDeleteUnknownText);
    return result;
}

StoreResult DeleteAllReceiptsAs(const TCurrentUser &user)
{
    StoreResult result;
    // The file is not written once found damaged; that, not the rights, is the answer.
    if (DatabaseIsDamaged()) {
        result.Message = DamagedDatabaseText;
        return result;
    }
    RememberFailure(QSqlError());
    if (!IsVerifiedAdministrator(user)) {
        result.Message = DeleteNotDoneText();
        return result;
    }
    result.Stored = RunInTransaction(
        [] { return DeleteAllReceipts() && AnnounceReceiptChange({ReceiptNotice::AllRemoved, QString()}); });
    return result;
}

std::optional<QList<TGuest>> LoadReceiptGuests(const QString &receiptNumber)
{
    QSqlQuery query;
    if (!GetQuery(query,
                  SqlLines({QStringLiteral(" select * "), QStringLiteral(" from   tb_ReceiptDetail "),
                            QStringLiteral(" where  ReceiptNO = ?"), QStringLiteral(" order  by ID asc ")}),
                  {receiptNumber}))
        return std::nullopt;
    const QSqlRecord record = query.record();
    const int name = record.indexOf(QStringLiteral("Name"));
    const int phone = record.indexOf(QStringLiteral("Phone"));
    const int idCard = record.indexOf(QStringLiteral("IDCard"));
    const int plate = record.indexOf(QStringLiteral("PlateNo"));
    const int address = record.indexOf(QStringLiteral("Address"));
    const int vip = record.indexOf(QStringLiteral("VIP"));
    const int id = record.indexOf(QStringLiteral("ID"));
    QList<TGuest> guests;
    while (query.next()) {
        TGuest guest;
        guest.id = query.value(id).toString();
        guest.Name = query.value(name).toString();
        guest.Phone = query.value(phone).toString();
        guest.IDCard = query.value(idCard).toString();
        guest.PlateNo = query.value(plate).toString();
        guest.Address = query.value(address).toString();
        guest.VIP = query.value(vip).toString();
        guests.append(guest);
    }
    return guests;
}
