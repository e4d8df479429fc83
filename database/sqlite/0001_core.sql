-- Users, rights, operation log, options, account periods, company header,
-- per-user column settings and print templates.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Users and roles share one table and one id sequence, which the program
-- assigns itself (largest id + 1), so IdUser is a plain key, not an identity.
create table UserTable (
    IdUser      integer not null primary key,
    UserName    varchar(30),
    LoginName   varchar(15),
    UserPass    varchar(255),
    Email       varchar(100),
    UserType    smallint,
    RoleOrUser  varchar(1),
    BelongTo    integer
);

create index UserTable_LoginName on UserTable (LoginName);

-- One row per right held by a user or a role.
create table UserPowerTable (
    IdUser   integer not null,
    Modulo   varchar(50) not null,
    ObjName  varchar(50) not null,
    primary key (IdUser, Modulo, ObjName)
);

-- Operation log. Data is the moment as yyyyMMddhhmmss text, which sorts in time.
create table UCLog (
    fintID        integer primary key autoincrement,
    IdUser        integer not null,
    ComputerName  varchar(50),
    MSG           varchar(250),
    Data          varchar(14),
    Level         integer
);

create index UCLog_Data on UCLog (Data);

-- Option list: key and stored value. Check boxes store -1 (on) or 0 (off).
create table CodeRuls (
    ProjName  varchar(30) not null primary key,
    CodeRuls  varchar(100)
);

-- Account periods, id yyyymm. fstrIsUsed is the closed flag.
create table AccountPeriod (
    fstrPeriodID   varchar(10) not null primary key,
    fdatStart      text,
    fdatEnd        text,
    fstrIsUsed     smallint default 0,
    fstrCheckName  varchar(30),
    fdatJz         text,
    fbitIsYSK      smallint default 0,
    fbitIsYFK      smallint default 0,
    fdatYSK        text,
    fdatYFK        text
);

-- Company header printed on documents; one row in practice.
create table Base_CompanyInfo (
    fstrBCD              varchar(10) not null primary key,
    fstrGCompanyName     varchar(50),
    fstrGCompanyAddress  varchar(200),
    fstrGPrintHand       varchar(50),
    fstrGTel1            varchar(50),
    fstrGTel2            varchar(50),
    fstrGFax             varchar(50),
    fstrGEmail           varchar(50),
    fstr1                varchar(50),
    fbitIDiFu            smallint default 0,
    fbitIFenSubject      smallint default 0,
    fbitIForeverStock    smallint default 0,
    fbitIStockDispose    smallint default 0
);

-- Stored detail-grid column choices per user and bill type.
-- fbitreadonly set means the column is editable.
-- A grid may bind two columns to one field, so rows get a surrogate key.
create table Base_BillFormatControl (
    fintID        integer primary key autoincrement,
    UserID        text,
    fstrType      text,
    fstrcolName   text,
    fbitreadonly  smallint default 0,
    fbitvisible   smallint default 0,
    fstrwidth     integer
);

create index Base_BillFormatControl_User on Base_BillFormatControl (UserID, fstrType);

-- Working rows of the filter and column dialogs of one user (ColumnsIndex is
-- the user id). The dialogs walk the rows in the order they were written:
-- read them ordered by fintID.
create table Sys_FormatBill (
    fintID           integer primary key autoincrement,
    ColumnsIndex     integer,
    ColumnsName      varchar(50),
    fstrfieldName    varchar(50),
    fstrfieldType    varchar(50),
    fstrColumnColor  varchar(50),
    fstr1            varchar(50),
    fstr2            varchar(50),
    fbitIsVisible    smallint default 0,
    fbitIsReadOnly   smallint default 0,
    fbit1            smallint default 0
);

create index Sys_FormatBill_User on Sys_FormatBill (ColumnsIndex);

-- The last filter criteria of each user, per field name.
create table Sys_FormatBillBackup (
    fintID         integer primary key autoincrement,
    fstrUid        varchar(50),
    fstrfieldName  varchar(50),
    fstr1          varchar(50),
    fstr2          varchar(50),
    fstr3          varchar(50)
);

create index Sys_FormatBillBackup_User on Sys_FormatBillBackup (fstrUid);

-- Print layouts per window. The column names fsrtFormName and fstrRepotrName
-- are spelled as the windows spell them.
create table REPORT (
    ID              integer primary key autoincrement,
    fsrtFormName    text,
    fstr1           text,
    fstrMKname      text,
    fstrRepotrName  text,
    fstrFileName    text,
    fbit1           smallint default 0
);

create index REPORT_Form on REPORT (fsrtFormName);

-- Customers a user may see when the customer-visibility option is on.
create table CustomerPower (
    fstrUserid  varchar(50) not null,
    fstrCPID    varchar(50) not null,
    fstrCPName  varchar(50),
    primary key (fstrUserid, fstrCPID)
);
