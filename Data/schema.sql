-- The receipts database of 竹砾票坊.
--
-- Every table is STRICT: a value that does not fit its column (a price typed as "abc",
-- a check-in that is not a date and time) is refused instead of stored.
-- Counters are AUTOINCREMENT, so an ID is never handed out twice, not even after the
-- newest row was deleted. Text columns compare and sort without regard to letter case,
-- as front-desk staff expect when they type "a101" for room "A101".
-- Date-times are stored as 'yyyy-MM-dd HH:mm:ss' texts, so text order is time order.

BEGIN;

CREATE TABLE tb_User (
    ID       INTEGER PRIMARY KEY AUTOINCREMENT,
    UserName TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    RealName TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PWD      TEXT NOT NULL DEFAULT '',   -- Argon2id hash; '' means no password
    Power    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Status   TEXT NOT NULL DEFAULT '' COLLATE NOCASE
) STRICT;

CREATE TABLE tb_Room (
    ID      INTEGER PRIMARY KEY AUTOINCREMENT,
    RoomNo  TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Price   REAL NOT NULL DEFAULT 0,
    Deposit REAL NOT NULL DEFAULT 0
) STRICT;

CREATE TABLE tb_Remark (
    ID   INTEGER PRIMARY KEY AUTOINCREMENT,
    Name TEXT NOT NULL DEFAULT '' COLLATE NOCASE
) STRICT;

CREATE TABLE tb_PrintSetting (
    id           INTEGER PRIMARY KEY,
    Logo         TEXT NOT NULL DEFAULT '',
    QRCode       TEXT NOT NULL DEFAULT '',
    ReceiptTitle TEXT NOT NULL DEFAULT '',
    RightRemark  TEXT NOT NULL DEFAULT '',
    BottomRemark TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE tb_ReceiptMain (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    ReceiptNO   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ReceiptDate TEXT NOT NULL CHECK (datetime(julianday(ReceiptDate)) IS ReceiptDate),
    RoomNo      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Deposit     REAL NOT NULL DEFAULT 0,
    DepositBig  TEXT NOT NULL DEFAULT '',
    Price       REAL NOT NULL DEFAULT 0,
    Days        REAL NOT NULL DEFAULT 0,
    Charge      REAL NOT NULL DEFAULT 0,
    CheckIn     TEXT NOT NULL CHECK (datetime(julianday(CheckIn)) IS CheckIn),
    CheckOut    TEXT NOT NULL CHECK (datetime(julianday(CheckOut)) IS CheckOut),
    Payee       TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Total       REAL NOT NULL DEFAULT 0,
    TotalBig    TEXT NOT NULL DEFAULT '',
    TotalBig9   TEXT NOT NULL DEFAULT '',
    TotalBig8   TEXT NOT NULL DEFAULT '',
    TotalBig7   TEXT NOT NULL DEFAULT '',
    TotalBig6   TEXT NOT NULL DEFAULT '',
    TotalBig5   TEXT NOT NULL DEFAULT '',
    TotalBig4   TEXT NOT NULL DEFAULT '',
    TotalBig3   TEXT NOT NULL DEFAULT '',
    TotalBig2   TEXT NOT NULL DEFAULT '',
    TotalBig1   TEXT NOT NULL DEFAULT '',
    Remark      TEXT NOT NULL DEFAULT '' COLLATE NOCASE
) STRICT;

-- The history lists newest numbers first and filters by issue date; a number names one receipt.
CREATE UNIQUE INDEX ix_ReceiptMain_ReceiptNO ON tb_ReceiptMain (ReceiptNO);
CREATE INDEX ix_ReceiptMain_ReceiptDate ON tb_ReceiptMain (ReceiptDate);
-- The statistics select by room, check-in and check-out day and payee; the room index
-- carries the amounts, so the sums per room read the index alone.
CREATE INDEX ix_ReceiptMain_RoomNo ON tb_ReceiptMain (RoomNo, Total, Deposit, Charge, Days);
CREATE INDEX ix_ReceiptMain_CheckIn ON tb_ReceiptMain (CheckIn);
CREATE INDEX ix_ReceiptMain_CheckOut ON tb_ReceiptMain (CheckOut);
CREATE INDEX ix_ReceiptMain_Payee ON tb_ReceiptMain (Payee);

CREATE TABLE tb_ReceiptDetail (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    [index]   INTEGER NOT NULL DEFAULT 0,
    ReceiptNO TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Name      TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Phone     TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    IDCard    TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    PlateNo   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    Address   TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    VIP       TEXT NOT NULL DEFAULT '' COLLATE NOCASE
) STRICT;

CREATE INDEX ix_ReceiptDetail_ReceiptNO ON tb_ReceiptDetail (ReceiptNO);

-- The search of the history: one row per receipt (rowid = tb_ReceiptMain.ID) with every
-- piece of one to three characters of its number, room and guests' names, phones, ID cards
-- and plates, lower-cased and written in hexadecimal. Kept by the program in the
-- transaction that stores a receipt (dataaccess/SqliteSearchIndex.h); a file made before
-- it gets it, filled, when it is next opened.
CREATE VIRTUAL TABLE tb_ReceiptSearch USING fts5(Grams, content='', detail=none, columnsize=0);

-- The one settings row every print statement reads and updates.
INSERT INTO tb_PrintSetting (id, ReceiptTitle) VALUES (1, '收 款 收 据');

-- The top administrator; no password until one is set.
INSERT INTO tb_User (UserName, RealName, PWD, Power, Status) VALUES ('admin', '管理员', '', '管理员', '有效');

COMMIT;
