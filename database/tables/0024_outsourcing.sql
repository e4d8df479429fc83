-- Outsourcing orders: the header names the processing unit (a supplier), each line one job-ticket
-- process sent out. Both editions keep the same line table: the simple edition's window shows the
-- process, requirements and supplied materials in fstr2, fstrmemo and fstr4 like the full one.
-- A line taken from a job ticket carries the ticket (fstrSrcId), the process row it came from
-- (fstrSrcKey: table and row id, full edition) and the process row number (fintOrder1, simple
-- edition), so the audit marks exactly that process row as ordered.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table Scgl_WaixieMaster (
    WXD                     varchar(15) not null primary key,
    fstrSupplyID            varchar(50),
    fstrSupplyName          varchar(100),
    fstrSupplyAddressName   varchar(200),
    fstrSupplyContactName   varchar(50),
    fstrOfficePhotoNo       varchar(50),
    fstrCustomerAddressName varchar(200),
    fstrFkMode              varchar(50),
    fstrFkModeid            varchar(50),
    fdblFkMonth             numeric(18,4),
    fdblFkTs                numeric(18,4),
    fstrRMBType             varchar(20),
    fdblRMBHL               numeric(18,6),
    fstrBaseRMBType         varchar(20),
    fdblBaseRMBHL           numeric(18,6),
    fdblFyS                 numeric(18,4),
    fdbl1                   numeric(18,4),
    fdbl2                   numeric(18,4),
    fdbl3                   numeric(18,4),
    fdbl4                   numeric(18,4),
    fdbl5                   numeric(18,4),
    fdblWbMoney             numeric(18,4),
    fdblBillMoney           numeric(18,4),
    fstrMemo                varchar(200),
    fstr1                   varchar(50),
    fstr2                   varchar(50),
    fstr3                   varchar(50),
    fstr4                   varchar(20),
    fstr5                   varchar(50),
    fstr6                   varchar(50),
    fstr7                   varchar(50),
    fstr8                   varchar(50),
    fstr9                   varchar(50),
    fstr10                  varchar(50),
    fbitIsCheck             smallint default 0,
    fbitPrint               smallint default 0,
    fbitbillzf              smallint default 0,
    fstrMakePerson          varchar(50),
    fdatMakeDate            timestamp(0),
    fstrCheckPerson         varchar(50),
    fdatCheckDate           timestamp(0)
);

create index Scgl_WaixieMaster_MakeDate on Scgl_WaixieMaster (fdatMakeDate);
create index Scgl_WaixieMaster_Supply on Scgl_WaixieMaster (fstrSupplyID);

create table Scgl_WaixieDetail (
    WXD                  varchar(15) not null,
    fintOrder            integer not null,
    fstrIsSel            varchar(50),
    fstrProductId        varchar(50),
    fstrProductName      varchar(200),
    fstrProductStyle     varchar(50),
    fstrProductUnit      varchar(50),
    fdblProductQuantity  numeric(18,4),
    fdblProductPrice     numeric(18,4),
    fdblProductMoney     numeric(18,4),
    fdblJiaoHuoQuantity  numeric(18,4),
    fdblFaliaoQuantity   numeric(18,4),
    fstrWaixieType       varchar(100),
    fdblJiagongFee       numeric(18,4),
    fdblJiaoHuoTime      timestamp(0),
    fdblJiaoHuoJinDu     numeric(18,4),
    fstrSrcType          varchar(100),
    fstrSrcId            varchar(50),
    fstrmemo             varchar(200),
    fstr1                varchar(100),
    fstr2                varchar(50),
    fstr3                varchar(50),
    fstr4                varchar(500),
    fstr5                varchar(50),
    fdbl1                numeric(18,4),
    fdbl2                numeric(18,4),
    fdbl3                numeric(18,4),
    fdbl4                numeric(18,4),
    fdbl5                numeric(18,4),
    fdbl6                numeric(18,6),
    fdbl7                numeric(18,6),
    fintOrder1           integer,
    state                integer default 0,
    fstrSrcKey           varchar(50),
    primary key (WXD, fintOrder)
);

create index Scgl_WaixieDetail_Src on Scgl_WaixieDetail (fstrSrcId);
create index Scgl_WaixieDetail_SrcKey on Scgl_WaixieDetail (fstrSrcKey);

-- Ordered or dispatched: set by the audit of an outsourcing order or dispatch note that names
-- the process row, so the row leaves the lists of processes still waiting.
alter table WorkBillDMGx add column fbitPg smallint default 0;
alter table WorkBillPGx add column fbitPg smallint default 0;
alter table WorkbillGx add column fbitPg smallint default 0;
