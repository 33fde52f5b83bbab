#pragma once

#include <QList>
#include <QString>

// The records the windows hand to each other. Every field is text, as typed or as stored;
// amounts are parsed only where they are computed.

struct TRoom
{
    QString id;
    QString RoomNo;
    QString Deposit;
    QString DepositBig;
    QString Price;
};

struct TRemark
{
    QString id;
    QString Name;
};

struct TGuest
{
    QString id;
    QString Name;
    QString Phone;
    QString IDCard;
    QString Address;
    QString PlateNo;
    QString VIP;
};

struct TReceiptDetail
{
    QString id;
    QString index; // row of the guest grid, 1 to 6
    TGuest Guest;
};

struct TReceiptMain
{
    QString id;
    QString ReceiptNO;
    QString ReceiptDate;
    TRoom Room;
    QString Days;
    QString Charge;
    QString CheckIn;
    QString CheckOut;
    QString Payee;
    QString Total;
    QString TotalBig;
    QString TotalBigPlaces[9]; // TotalBig1 … TotalBig9
    QString Remark;
};

struct TPrintSetting
{
    QString id;
    QString Logo;
    QString QRCode;
    QString ReceiptTitle;
    QString RightRemark;
    QString BottomRemark;
};

// The one date and one time format of the program; stored date-times are
// DateFormat + " " + TimeFormat, so text order is time order.
inline const QString DateFormat = QStringLiteral("yyyy-MM-dd");
inline const QString TimeFormat = QStringLiteral("HH:mm:ss");
inline const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
