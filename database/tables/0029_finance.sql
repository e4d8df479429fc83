-- Finance: receipts and payments with their lines, the money lines that settle them, bills of
-- exchange held, the account code tables and opening balances they read, and the purchase
-- invoice header whose open amount payments lower.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Bank accounts ("银行设置"), settlement kinds ("结算方式") and fee items ("费用类型"; the
-- payment's fee items are the rows with fstr1 "付款费用").
create table Bank (
    Banks      varchar(10) not null primary key,
    BankName   varchar(50),
    BankCount  varchar(50)
);

create table SettleStyle (
    SSCode  varchar(10) not null primary key,
    SSName  varchar(50),
    SSNote  varchar(100)
);

create table Kmb (
    kmdm   varchar(10) not null primary key,
    kmmc   varchar(50),
    fstr1  varchar(50),
    fstr2  varchar(50),
    fdbl1  numeric(18,4),
    fdbl2  numeric(18,4),
    fdbl3  numeric(18,4)
);

-- Opening amount of each money account: a bank name, 现金, 应收票据 or 应付票据. Balances are
-- never stored: an account's balance is CwMoney plus what audited money lines moved since.
create table CwBalance (
    CwName   varchar(50) not null primary key,
    Fdbl1    numeric(18,4) default 0,
    CwMoney  numeric(18,4) default 0,
    Fstr1    varchar(50)
);

-- Suppliers' opening payables, shaped like CustomerINIT: Fdbl1 is the open part on the purchase
-- invoice basis, fdblbalancewai on the receipt basis.
create table SupplyINIT (
    fstrSupplyID    varchar(50) not null primary key,
    fstrSupplyName  varchar(50),
    fdblQmsl        numeric(18,4),
    fdblQmykp       numeric(18,4),
    Fdbl1           numeric(18,4),
    fdblbalancewai  numeric(18,4),
    fdblbalancesys  numeric(18,4)
);

-- Receipt header. fstr1 is the state ("未定" while open). fdbl1 the amount received in the
-- receipt currency, fdblBillMoney in base money; fdbl3 the advance received with it and fdbl4
-- the part of that advance not yet used. fstrBasis is the receivables basis the audit used, so
-- that un-audit reverses the same figures.
create table SaleSettleMaster (
    SKD                      varchar(15) not null primary key,
    fstrBillType             varchar(10),
    fstrCustomerID           varchar(50),
    fstrCustomerName         varchar(100),
    fstrLinkMan              varchar(50),
    fstrLinkTel              varchar(100),
    fstrConsultCode          varchar(50),
    fstrRMBType              varchar(20),
    fdblRMBHL                numeric(18,6),
    fstrBaseRMBType          varchar(20),
    fdblBaseRMBHL            numeric(18,6),
    fbitFk                   smallint default 0,
    fdbl1                    numeric(18,4) default 0,
    fdbl2                    numeric(18,4) default 0,
    fdbl3                    numeric(18,4) default 0,
    fdbl4                    numeric(18,4) default 0,
    fdbl5                    numeric(18,4) default 0,
    fdblBillMoney            numeric(18,4) default 0,
    fstrGatheringMode        varchar(200),
    fstrFeeType              varchar(50),
    fstrFeeTypeId            varchar(10),
    fstrMemo                 varchar(200),
    fstr1                    varchar(20),
    fstr2                    varchar(50),
    fstr3                    varchar(50),
    fstrBasis                varchar(20),
    fbitIsCheck              smallint default 0,
    fbitPrint                smallint default 0,
    fbitbillzf               smallint default 0,
    fstrMakePerson           varchar(30),
    fdatMakeDate             timestamp(0),
    fstrCheckPerson          varchar(30),
    fdatCheckDate            timestamp(0)
);

create index SaleSettleMaster_Customer on SaleSettleMaster (fstrCustomerID, fdatMakeDate);
create index SaleSettleMaster_MakeDate on SaleSettleMaster (fdatMakeDate);

-- Receipt lines: one open item each. fstr4 the source kind (期初应收, 期初预付, 预收款, 送货单,
-- 销售发票), fstrSrcId the source bill, fdblSkMoney what this receipt writes off, fstrMemo the
-- document an advance line is matched to.
create table SaleSettleDetail (
    SKD                  varchar(15) not null,
    fintOrder            integer not null,
    fstrProductID        varchar(50),
    fstrProductStyle     varchar(50),
    fstrProductName      varchar(50),
    fdblProductPrice     numeric(9,4),
    fdblProductMoney     numeric(18,4),
    fdblProductQuantity  numeric(18,4),
    fstrMemo             varchar(50),
    fstrproductUnit      varchar(10),
    SSD                  varchar(15),
    fstrobligate1        varchar(50),
    fdatBillDate         timestamp(0),
    fdblBillMoney        numeric(18,4),
    fdblBalanceMoney     numeric(18,4),
    fdblSkMoney          numeric(18,4),
    fstrSrcId            varchar(50),
    fstrHtId             varchar(50),
    fstrDdId             varchar(50),
    fstrSrcOrder         varchar(50),
    fstrHtOrder          varchar(50),
    fstrDdOrder          varchar(50),
    fstr1                varchar(50),
    fstr2                varchar(50),
    fstr3                varchar(50),
    fstr4                varchar(50),
    fstr5                varchar(50),
    fdbl1                numeric(18,4),
    fdbl2                numeric(18,4),
    fdbl3                numeric(18,4),
    fdbl4                numeric(18,4),
    fdbl5                numeric(18,4),
    fDatGathering        timestamp(0),
    primary key (SKD, fintOrder)
);

create index SaleSettleDetail_Source on SaleSettleDetail (fstrSrcId);

-- Payment header. fstrManualID is the state ("未定" while open); fstrSupplyID / fstrSupplyName
-- name the payee whatever its kind; fstrFKD the job ticket of a staff payment.
create table StockSettleMaster (
    FKD                      varchar(15) not null primary key,
    fstrBillType             varchar(10),
    fstrSupplyID             varchar(50),
    fstrSupplyName           varchar(100),
    fstrLinkMan              varchar(50),
    fstrLinkTel              varchar(100),
    fstrFKD                  varchar(50),
    fstrFeeType              varchar(50),
    fstrFeeTypeId            varchar(10),
    fstr5                    varchar(50),
    fdblPaymentMoney         numeric(18,4),
    fstrRMBType              varchar(20),
    fdblRMBHL                numeric(18,6),
    fstrBaseRMBType          varchar(20),
    fdblBaseRMBHL            numeric(18,6),
    fbitFk                   smallint default 0,
    fdbl1                    numeric(18,4) default 0,
    fdbl2                    numeric(18,4) default 0,
    fdbl3                    numeric(18,4) default 0,
    fdbl4                    numeric(18,4) default 0,
    fdbl5                    numeric(18,4) default 0,
    fdblBillMoney            numeric(18,4) default 0,
    fstrPaymentMode          varchar(200),
    fstrMemo                 varchar(200),
    fstrManualID             varchar(20),
    fstr1                    varchar(50),
    fstr2                    varchar(50),
    fstrBasis                varchar(20),
    fbitIsCheck              smallint default 0,
    fbitPrint                smallint default 0,
    fbitbillzf               smallint default 0,
    fstrMakePerson           varchar(30),
    fdatMakeDate             timestamp(0),
    fstrCheckPerson          varchar(30),
    fdatCheckDate            timestamp(0)
);

create index StockSettleMaster_Supplier on StockSettleMaster (fstrSupplyID, fdatMakeDate);
create index StockSettleMaster_MakeDate on StockSettleMaster (fdatMakeDate);

-- Payment lines: fstr4 the source kind (期初应付, 预付款, a purchase receipt's own kind, 采购发票,
-- 预收款), fstrSrcId the source bill, fdblFKMoney what this payment writes off, fstr1 the document
-- an advance line is matched to.
create table StockSettleDetail (
    FKD                  varchar(15) not null,
    fintOrder            integer not null,
    fstrProductID        varchar(50),
    fstrProductStyle     varchar(50),
    fstrProductName      varchar(50),
    fdblProductPrice     numeric(9,4),
    fdblProductMoney     numeric(18,4),
    fdblProductQuantity  numeric(18,4),
    fstrMemo             varchar(50),
    fstrproductUnit      varchar(10),
    CGD                  varchar(15),
    fstrobligate1        numeric(18,4),
    fdblFKMoney          numeric(18,4),
    fdatBillDate         timestamp(0),
    fdblBillMoney        numeric(18,4),
    fdblBalanceMoney     numeric(18,4),
    fstrSrcId            varchar(50),
    fstrSHid             varchar(50),
    fstrDdId             varchar(50),
    fstr1                varchar(50),
    fstr2                varchar(50),
    fstr3                varchar(50),
    fstr4                varchar(50),
    fstr5                varchar(50),
    fdbl1                numeric(18,4),
    fdbl2                numeric(18,4),
    fdbl3                numeric(18,4),
    fdbl4                numeric(18,4),
    fdbl5                numeric(18,4),
    fDatGathering        timestamp(0),
    primary key (FKD, fintOrder)
);

create index StockSettleDetail_Source on StockSettleDetail (fstrSrcId);

-- Money lines: one row per means of payment of a receipt (CwInMoney) or payment (CwOutMoney).
-- WasteID identifies a row, so a delete removes that line only.
create table WasteBook (
    WasteID         integer generated by default as identity primary key,
    BillNo          varchar(15),
    FdatMakeDate    timestamp(0),
    fstrMemo        varchar(200),
    CwName          varchar(50),
    CwBankName      varchar(50),
    CwNo            varchar(50),
    CwInMoney       numeric(18,4) default 0,
    CwOutMoney      numeric(18,4) default 0,
    CwbalanceMoney  numeric(18,4) default 0,
    fstrMakePerson  varchar(30),
    fstrPjName      varchar(100),
    fdatDq          timestamp(0),
    fstr1           varchar(50)
);

create index WasteBook_Bill on WasteBook (BillNo);
create index WasteBook_Account on WasteBook (CwBankName, FdatMakeDate);
create index WasteBook_Number on WasteBook (CwNo);

-- Bills of exchange held: one row per bill received (应收票据) or given (应付票据). BillNo is the
-- receipt or payment whose audited money line brought it; typed opening rows have none.
create table CwBalanceDetail (
    DetailID    integer generated by default as identity primary key,
    CwNo        varchar(50),
    CwName      varchar(50),
    CwBankName  varchar(50),
    CwNoMoney   numeric(18,4),
    fdatDq      timestamp(0),
    Fstr1       varchar(100),
    Fdbl1       numeric(18,4),
    BillNo      varchar(15)
);

create index CwBalanceDetail_Number on CwBalanceDetail (CwBankName, CwNo);
create index CwBalanceDetail_Bill on CwBalanceDetail (BillNo);

-- Purchase invoice header. fdblwqje1 is its open (unpaid) amount, kept by the invoice's audit
-- and lowered by payments; fstr5 is the state ("未定" while open).
create table Cggl_CgglFareMaster (
    CFD              varchar(15) not null primary key,
    fstrSupplyID     varchar(50),
    fstrSupplyName   varchar(100),
    fstrGjName       varchar(50),
    fstr3            varchar(100),
    fstrCGD          varchar(50),
    fstrRMBType      varchar(20),
    fdblRMBHL        numeric(18,6),
    fstrBaseRMBType  varchar(20),
    fdblBaseRMBHL    numeric(18,6),
    fstr2            varchar(50),
    fstrCgManID      varchar(50),
    fstrFkModeid     varchar(50),
    fstrFkMode       varchar(50),
    fdblFkMonth      numeric(18,4),
    fdblFkTs         numeric(18,4),
    fdatjsDate       timestamp(0),
    fstrMemo         varchar(200),
    fdbl1            numeric(18,4),
    fdbl2            numeric(18,4),
    fdbl3            numeric(18,4),
    fdbl4            numeric(18,4),
    fdbl5            numeric(18,4),
    fdblFyS          numeric(18,4),
    fdblWbMoney      numeric(18,4),
    fdblBillMoney    numeric(18,4),
    fstrJHMode       varchar(50),
    fstr7            varchar(50),
    fstrFaDao        varchar(200),
    fstrKPDao        varchar(200),
    fstr1            varchar(50),
    fstrfyid         varchar(50),
    fstrfyname       varchar(50),
    fdbl9            numeric(18,4),
    fdblwqje1        numeric(18,4) default 0,
    fstrGjTime       varchar(20),
    fstr5            varchar(20),
    fbitIsCheck      smallint default 0,
    fbitPrint        smallint default 0,
    fbitbillzf       smallint default 0,
    fstrMakePerson   varchar(30),
    fdatMakeDate     timestamp(0),
    fstrCheckPerson  varchar(30),
    fdatCheckDate    timestamp(0)
);

create index Cggl_CgglFareMaster_Supplier on Cggl_CgglFareMaster (fstrSupplyID, fdatjsDate);

-- Open-item adjustments: every change of an open figure made by SP_Sale_Opr_AlterWq ("应收")
-- or SP_Cggl_Opr_AlterWq ("应付"), with the figure before and after, the date the user gave
-- and who made it.
create table Cwgl_AlterWqLog (
    fintID          integer generated by default as identity primary key,
    fstrSide        varchar(10),
    fstrSourceType  varchar(50),
    fstrPartyID     varchar(50),
    fstrBillNo      varchar(50),
    fdblOld         numeric(18,4),
    fdblNew         numeric(18,4),
    fdatMakeDate    timestamp(0),
    fstrUser        varchar(30),
    fdatLogged      timestamp(0)
);

create index Cwgl_AlterWqLog_Bill on Cwgl_AlterWqLog (fstrBillNo);
