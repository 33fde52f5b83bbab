#pragma once

#include <QString>

// Every key of Config.ini, declared once with its section, type and default. Readers and
// writers go through ReadSetting and WriteSetting (core/IniHelper.h); no other file names
// a section or a key.
template<class T>
struct Setting
{
    QString Section;
    QString Key;
    T Default;
};

namespace Settings {

inline const QString MainSection = QStringLiteral("Main");

// The desk
inline const Setting<QString> LastLogin{MainSection, QStringLiteral("LastLogin"), QStringLiteral("admin")};
inline const Setting<QString> CurrentLanguage{MainSection, QStringLiteral("CurrentLanguage"),
                                              QStringLiteral("简体中文")};
inline const Setting<bool> ActiveSkin{MainSection, QStringLiteral("ActiveSkin"), true};
inline const Setting<int> WindowState{MainSection, QStringLiteral("WindowState"), 0}; // 1: maximised
inline const Setting<int> ReceiptListFilter{MainSection, QStringLiteral("ReceiptListFilter"), 0};
inline const Setting<int> ReceiptTemplateIndex{MainSection, QStringLiteral("ReceiptTemplateIndex"), 0};
inline const Setting<bool> CheckInTime{MainSection, QStringLiteral("CheckInTime"), true};
inline const Setting<bool> AddDeposit{MainSection, QStringLiteral("AddDeposit"), true};

// Receipt numbers: prefix, the date switch ("-1" on, "0" off) and the running number.
inline const Setting<QString> ReceiptNOPreCustom{MainSection, QStringLiteral("ReceiptNOPreCustom"),
                                                 QString()};
inline const Setting<QString> ReceiptNOPreDate{MainSection, QStringLiteral("ReceiptNOPreDate"), QString()};
inline const Setting<QString> ReceiptNOBeginNum{MainSection, QStringLiteral("ReceiptNOBeginNum"), QString()};

// Copies of a printed receipt. The copy labels have no single default: the settings
// window and printing pass their own (see the print settings).
inline const Setting<bool> OnePaperOneLian{MainSection, QStringLiteral("isOnePaperOneLian"), true};
inline const Setting<QString> PrintCopies{MainSection, QStringLiteral("PrintCopies"), QStringLiteral("1")};
inline const Setting<bool> Lian2Enabled{MainSection, QStringLiteral("isLian2"), false};
inline const Setting<bool> Lian3Enabled{MainSection, QStringLiteral("isLian3"), false};
inline const Setting<QString> Lian1{MainSection, QStringLiteral("Lian1"), QString()};
inline const Setting<QString> Lian2{MainSection, QStringLiteral("Lian2"), QString()};
inline const Setting<QString> Lian3{MainSection, QStringLiteral("Lian3"), QString()};
// Millimetres the whole print moves right (X) and down (Y), so the figures land in the
// boxes of pre-printed paper whatever the printer's feed does; negative moves left or up.
inline const Setting<QString> PrintOffsetX{MainSection, QStringLiteral("PrintOffsetX"), QStringLiteral("0")};
inline const Setting<QString> PrintOffsetY{MainSection, QStringLiteral("PrintOffsetY"), QStringLiteral("0")};

// Where backups go. Empty means the default folder in the operator's home folder
// (DefaultBackupFolder() in maintenance/BackupFolder.h): a drive letter names nothing here.
inline const Setting<QString> DatabaseBackupPath{MainSection, QStringLiteral("DatabaseBackupPath"),
                                                 QString()};
// Why the backup at the last close failed, with its time; empty after one that succeeded.
// The close itself stays silent, so the next start says it.
inline const Setting<QString> LastExitBackupFailure{MainSection, QStringLiteral("LastExitBackupFailure"),
                                                    QString()};

// The shared database server (PostgreSQL) several desks keep their receipts on; the
// password encoded (connection/TextCipher.h). Off: the local file Data/Data.db.
inline const QString SqlServerSection = QStringLiteral("SqlServer");
inline const Setting<bool> SqlServerEnabled{SqlServerSection, QStringLiteral("Enabled"), false};
// The SSL mode of the server connection: disable, allow, prefer, require, verify-ca or verify-full.
inline const Setting<QString> SqlServerSslMode{SqlServerSection, QStringLiteral("SslMode"),
                                               QStringLiteral("prefer")};
inline const Setting<QString> SqlServerDataSource{SqlServerSection, QStringLiteral("DataSource"), QString()};
inline const Setting<QString> SqlServerPort{SqlServerSection, QStringLiteral("Port"), QString()};
inline const Setting<QString> SqlServerDatabase{SqlServerSection, QStringLiteral("Database"), QString()};
inline const Setting<QString> SqlServerUserID{SqlServerSection, QStringLiteral("UserID"), QString()};
inline const Setting<QString> SqlServerPassword{SqlServerSection, QStringLiteral("Password"), QString()};
// The 13 characters the password is encoded with; the same in every installation, so a
// stored password stays readable.
inline const QString BuiltInCipherKey = QStringLiteral("ZhuLiPiaoFang");
inline const Setting<QString> SqlServerCipherKey{SqlServerSection, QStringLiteral("CipherKey"),
                                                 BuiltInCipherKey};

// The statistics windows share their conditions: a switch set in one holds in the other.
inline const Setting<int> StatShowStyle{MainSection, QStringLiteral("StatShowStyle"), 0};
inline const Setting<bool> StatReceiptDate{MainSection, QStringLiteral("StatReceiptDate"), true};
inline const Setting<bool> StatReceiptNO{MainSection, QStringLiteral("StatReceiptNO"), true};
inline const Setting<bool> StatRoomNo{MainSection, QStringLiteral("StatRoomNo"), true};
inline const Setting<bool> StatCheckIn{MainSection, QStringLiteral("StatCheckIn"), true};
inline const Setting<bool> StatCheckOut{MainSection, QStringLiteral("StatCheckOut"), true};
inline const Setting<bool> StatPayee{MainSection, QStringLiteral("StatPayee"), true};

// Shift reports: one key per clerk (their name as the receipts name the payee; "%", "=",
// ";", "#", "[", "]" and line breaks written as %XX), holding the end of the last shift
// they closed at this desk as "yyyy-MM-dd HH:mm:ss".
inline const QString ShiftClosedSection = QStringLiteral("ShiftClosed");

} // namespace Settings
