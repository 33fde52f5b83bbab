#include "ReceiptStore.h"

#include "dataaccess/ADOHelper.h"
#include "receipts/ChineseCapital.h"
#include "receipts/ReceiptNumber.h"

#include <QSqlRecord>

namespace {

std::optional<Money> ReadNumber(const QString &field, const QString &text, QString &error)
{
    const std::optional<Money> value = Money::Parse(text);
    if (!value && error.isEmpty())
        error = QStringLiteral("%1“%2”不是有效的数字，收据没有保存。").arg(field, text);
    return value;
}

QString Q(const QString &text)
{
    return QuotedStr(text);
}

// The number an added receipt gets: the typed one when it is free, else the next
// composed number that no stored receipt has.
QString FreeReceiptNumber(const QString &typed)
{
    if (!ReceiptNOExists(typed))
        return typed;
    QString number = BuildReceiptNumber();
    // A running number reset by hand may point at numbers already used; step past them.
    for (int guard = 0; ReceiptNOExists(number) && guard < 100000; ++guard) {
        AdvanceReceiptNumber();
        number = BuildReceiptNumber();
    }
    return number;
}

const QString StoreFailedText = QStringLiteral("收据没有保存，请检查后重试。");

} // namespace

GatheredReceipt GatherReceipt(const ReceiptEditorValues &values, const QDateTime &now)
{
    GatheredReceipt gathered;
    QString error;
    const std::optional<Money> price = ReadNumber(QStringLiteral("房价"), values.Price, error);
    const std::optional<Money> deposit = ReadNumber(QStringLiteral("押金"), values.Deposit, error);
    const std::optional<Money> days = ReadNumber(QStringLiteral("天数"), values.Days, error);
    const std::optional<Money> total = ReadNumber(QStringLiteral("合计金额"), values.Total, error);
    if (!error.isEmpty()) {
        gathered.Error = error;
        return gathered;
    }
    TReceiptMain receipt;
    receipt.ReceiptNO = values.ReceiptNO;
    receipt.ReceiptDate = now.toString(DateTimeFormat);
    receipt.Room.RoomNo = values.RoomNo;
    receipt.Room.Price = price->ToPlainText();
    receipt.Room.Deposit = deposit->ToPlainText();
    receipt.Room.DepositBig = MoneyToCapital(*deposit);
    receipt.Days = days->ToPlainText();
    receipt.Charge = (*price * *days).ToPlainText();
    receipt.CheckIn = values.CheckInDate + QLatin1Char(' ') + values.CheckInTime;
    receipt.CheckOut = values.CheckOutDate + QLatin1Char(' ') + values.CheckOutTime;
    receipt.Payee = values.Payee;
    receipt.Total = total->ToText();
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
    // The amounts were read as numbers when the receipt was gathered, so they go in as
    // they stand; every text is quoted.
    for (const QString &amount : {receipt.Room.Deposit, receipt.Room.Price, receipt.Days, receipt.Charge, receipt.Total}) {
        if (!Money::Parse(amount))
            return false;
    }
    QStringList values{Q(receipt.ReceiptNO), Q(receipt.ReceiptDate), Q(receipt.Room.RoomNo), receipt.Room.Deposit,
                       Q(receipt.Room.DepositBig), receipt.Room.Price, receipt.Days, receipt.Charge,
                       Q(receipt.CheckIn), Q(receipt.CheckOut), Q(receipt.Payee), receipt.Total, Q(receipt.TotalBig)};
    for (int place = 9; place >= 1; --place)
        values.append(Q(receipt.TotalBigPlaces[place - 1]));
    values.append(Q(receipt.Remark));
    return ExecInsert(SqlLines({QStringLiteral(" insert into tb_ReceiptMain ( "),
                                QStringLiteral(" ReceiptNO, ReceiptDate, RoomNo, Deposit, DepositBig, Price, Days, "
                                               "Charge, CheckIn, CheckOut, Payee, Total, TotalBig, "),
                                QStringLiteral(" TotalBig9, TotalBig8, TotalBig7, TotalBig6, TotalBig5, TotalBig4, "
                                               "TotalBig3, TotalBig2, TotalBig1, Remark "),
                                QStringLiteral(" ) values (  ") + values.join(QLatin1Char(',')), QStringLiteral(")")}));
}

bool InsertReceiptDetails(const QString &receiptNumber, const QList<GuestRow> &guests)
{
    for (const GuestRow &row : guests) {
        const TGuest &guest = row.Guest;
        const bool inserted = ExecInsert(SqlLines(
            {QStringLiteral(" insert into tb_ReceiptDetail ( "), QStringLiteral("[index],    "),
             QStringLiteral(" ReceiptNO, "), QStringLiteral(" Name,      "), QStringLiteral(" Phone,     "),
             QStringLiteral(" IDCard,    "), QStringLiteral(" PlateNo,   "), QStringLiteral(" Address,   "),
             QStringLiteral(" VIP        "), QStringLiteral(" ) values ( "),
             QString::number(row.Row) + QLatin1Char(',') + Q(receiptNumber) + QLatin1Char(',') + Q(guest.Name)
                 + QLatin1Char(',') + Q(guest.Phone) + QLatin1Char(',') + Q(guest.IDCard) + QLatin1Char(',')
                 + Q(guest.PlateNo) + QLatin1Char(',') + Q(guest.Address) + QLatin1Char(',') + Q(guest.VIP),
             QStringLiteral(")")}));
        if (!inserted)
            return false;
    }
    return true;
}

bool DeleteReceipt(const QString &receiptNumber)
{
    const std::optional<int> main =
        ExecCommand(QStringLiteral(" delete from tb_ReceiptMain where ReceiptNO=") + Q(receiptNumber));
    const std::optional<int> details =
        ExecCommand(QStringLiteral(" delete from tb_ReceiptDetail where ReceiptNO=") + Q(receiptNumber));
    return main.value_or(0) > 0 && details.has_value();
}

bool DeleteAllReceipts()
{
    const std::optional<int> main = ExecCommand(QStringLiteral(" delete from tb_ReceiptMain"));
    const std::optional<int> details = ExecCommand(QStringLiteral(" delete from tb_ReceiptDetail"));
    return main.has_value() && details.has_value();
}

StoreResult AddReceipt(TReceiptMain receipt, const QList<GuestRow> &guests)
{
    StoreResult result;
    if (!TestConnection(3)) {
        result.Message = QStringLiteral("连接数据库失败");
        return result;
    }
    receipt.ReceiptNO = FreeReceiptNumber(receipt.ReceiptNO);
    const QList<GuestRow> stored = GuestsToStore(guests);
    result.Stored = RunInTransaction([&] {
        return InsertReceiptMain(receipt) && InsertReceiptDetails(receipt.ReceiptNO, stored);
    });
    if (!result.Stored) {
        result.Message = StoreFailedText;
        return result;
    }
    result.ReceiptNO = receipt.ReceiptNO;
    AdvanceReceiptNumber();
    return result;
}

StoreResult ChangeReceipt(const TCurrentUser &user, const QString &loadedNumber, const TReceiptMain &receipt,
                          const QList<GuestRow> &guests)
{
    StoreResult result;
    if (!user.IsAdministrator()) {
        result.Message = EditRefusedText;
        return result;
    }
    if (loadedNumber.isEmpty() || loadedNumber == QLatin1String("0")) {
        result.Message = QStringLiteral("请先双击收据记录，载入要修改的收据。");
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
    if (receipt.ReceiptNO.compare(loadedNumber, Qt::CaseInsensitive) != 0 && ReceiptNOExists(receipt.ReceiptNO)) {
        result.Message = QStringLiteral("收据编号“%1”已属于另一张收据，不能保存修改。").arg(receipt.ReceiptNO);
        return result;
    }
    const QList<GuestRow> stored = GuestsToStore(guests);
    result.Stored = RunInTransaction([&] {
        return DeleteReceipt(loadedNumber) && InsertReceiptMain(receipt)
            && InsertReceiptDetails(receipt.ReceiptNO, stored);
    });
    if (!result.Stored) {
        result.Message = QStringLiteral("修改没有保存，原收据保持不变。");
        return result;
    }
    result.ReceiptNO = receipt.ReceiptNO;
    return result;
}

StoreResult DeleteReceiptAs(const TCurrentUser &user, const QString &receiptNumber)
{
    StoreResult result;
    if (!user.IsAdministrator()) {
        result.Message = DeleteRefusedText;
        return result;
    }
    result.Stored = RunInTransaction([&] { return DeleteReceipt(receiptNumber); });
    result.ReceiptNO = receiptNumber;
    return result;
}

StoreResult DeleteAllReceiptsAs(const TCurrentUser &user)
{
    StoreResult result;
    if (!user.IsAdministrator()) {
        result.Message = DeleteRefusedText;
        return result;
    }
    result.Stored = RunInTransaction([] { return DeleteAllReceipts(); });
    return result;
}

std::optional<QList<TGuest>> LoadReceiptGuests(const QString &receiptNumber)
{
    QSqlQuery query;
    if (!GetQuery(query, SqlLines({QStringLiteral(" select * "), QStringLiteral(" from   tb_ReceiptDetail "),
                                   QStringLiteral(" where  ReceiptNO =") + Q(receiptNumber),
                                   QStringLiteral(" order  by ID asc ")})))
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
