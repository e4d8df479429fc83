-- Single-table bills kept by the shared data module: cash and bank transfers
-- (CTD), receivable and payable adjustments (TJD), internal cooperation
-- notes (XZD), and the billing units of a sales invoice.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table CwTran (
    CTD              varchar(15) not null primary key,
    FdatMakeDate     text,
    CwName           text,
    CwInBankName     text,
    CwOutBankName    text,
    CwNo             text,
    CwTranMoney      real,
    fstr1            text,
    fstrMakePerson   text,
    fdbl1            real,
    fstr2            text,
    fbitIscheck      smallint default 0,
    fstrCheckPerson  text,
    fdatCheckDate    text
);

create index CwTran_MakeDate on CwTran (FdatMakeDate);

-- fstrBillType: 应收款, 应付款, 销售欠票 or 采购欠票; fstrID and fstrName
-- name the customer or supplier.
create table YsYfAdjust (
    TJD              varchar(15) not null primary key,
    fstrBillType     text,
    fstrID           text,
    fstrName         text,
    fdblBILLMoney    real,
    fstrMemo         text,
    fstrMakePerSon   text,
    fdatMakeDate     text,
    FbitIsPrint      smallint default 0,
    fbitIsCheck      smallint default 0,
    fstrCheckPerson  text,
    fdatCheckDate    text
);

create index YsYfAdjust_MakeDate on YsYfAdjust (fdatMakeDate);

-- fdatFinishDate keeps the hour the work is due. fstr2 is the job ticket,
-- Fstr1 the supplier code when the cooperator is a supplier.
create table Scgl_XzDMaster (
    XZD              varchar(15) not null primary key,
    fdatMakeDate     text,
    fstrMakePerSon   text,
    fstrOrganiger    text,
    fstrProducter    text,
    Fstr1            text,
    fstrMemo         varchar(2000),
    fdblBILLMoney    real,
    fdatFinishDate   text,
    fstr2            text,
    fbitIsCheck      smallint default 0,
    fstrCheckPerson  text,
    fdatCheckDate    text,
    FbitIsPrint      smallint default 0,
    Fdbl1            real,
    fstr3            text,
    fstr4            text
);

create index Scgl_XzDMaster_MakeDate on Scgl_XzDMaster (fdatMakeDate);

-- Billing units of a sales invoice: several rows per invoice number SSD.
create table SaleBillKp (
    fintID          integer primary key autoincrement,
    SSD             varchar(15),
    Fstr1           varchar(50),
    fstrKpdw        varchar(50),
    FdblKpMoney     real,
    Fdbl1           real,
    fstrManualCode  varchar(50),
    fstrBillType    varchar(50),
    fstrMakeman     varchar(50)
);

create index SaleBillKp_SSD on SaleBillKp (SSD);
