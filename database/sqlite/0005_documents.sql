-- Documents: bill-number counters and the approval hand-over list.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One counter row per bill type and number prefix, updated in place when a
-- number is drawn.
create table Base_BillCounter (
    fstrBillType  varchar(3) not null,
    fstrPeriod    varchar(12) not null,
    fintSerial    integer not null default 0,
    primary key (fstrBillType, fstrPeriod)
);

-- Approval hand-over list: one row per approval model of a bill.
create table Base_CheckTemp (
    fintID           integer primary key autoincrement,
    fstrBillNumber   varchar(15),
    fstrCheckMbid    varchar(30),
    fstrCheckMbName  varchar(50),
    fstrmemo         text
);

create index Base_CheckTemp_Bill on Base_CheckTemp (fstrBillNumber);
