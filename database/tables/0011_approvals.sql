-- Approval models and phases, the approval requests of bills and the reply rows of
-- approval messages. The rules the server applies to them are written down in
-- ../postgres/README.md (Approvals).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per approval model: the bill type it covers (one of the thirteen
-- flags), whether it is active, and up to six conditions (in force, figure,
-- comparison, value).
create table CheckMBMaster (
    MBD             varchar(50) not null primary key,
    fstrMBName      varchar(50),
    FstrMBNote      varchar(200),
    FbitJiHuo       smallint default 0,
    FbitSellBaoJia  smallint default 0,
    FbitSellOrder   smallint default 0,
    FbitSellJiaoHuo smallint default 0,
    FbitSellTuiHuo  smallint default 0,
    FbitSellFaPiao  smallint default 0,
    FbitCgOrder     smallint default 0,
    FbitSHCgOrder   smallint default 0,
    FbitCgTuiHuo    smallint default 0,
    FbitCgYFFaPiao  smallint default 0,
    FbitSellDaiPing smallint default 0,
    FbitCgDaiPing   smallint default 0,
    fbitGzd         smallint default 0,
    fbitLl          smallint default 0,
    FbitChoose1     smallint default 0,
    FbitChoose2     smallint default 0,
    FbitChoose3     smallint default 0,
    FbitChoose4     smallint default 0,
    FbitChoose5     smallint default 0,
    FbitChoose6     smallint default 0,
    FstrItem1       varchar(50),
    FstrItem2       varchar(50),
    FstrItem3       varchar(50),
    FstrItem4       varchar(50),
    FstrItem5       varchar(50),
    FstrItem6       varchar(50),
    FstrCode1       varchar(50),
    FstrCode2       varchar(50),
    FstrCode3       varchar(50),
    FstrCode4       varchar(50),
    FstrCode5       varchar(50),
    FstrCode6       varchar(50),
    FstrValue1      varchar(50),
    FstrValue2      varchar(50),
    FstrValue3      varchar(50),
    FstrValue4      varchar(50),
    FstrValue5      varchar(50),
    FstrValue6      varchar(50),
    FMBPiXu         smallint default 0,
    fbit1           smallint default 0,
    fstr1  varchar(50),
    fstr2  varchar(50),
    fstr3  varchar(50),
    fstr4  varchar(50),
    fstr5  varchar(50),
    fdbl1  numeric(18,6),
    fdbl2  numeric(18,6),
    fdbl3  numeric(18,6),
    fdbl4  numeric(18,6),
    fdbl5  numeric(18,6)
);

-- Who may start a model: a staff member (with the department) or a whole
-- department. No row: everyone.
create table CheckMBUserDetail (
    MBD             varchar(15) not null,
    FintUserOrder   integer not null,
    FstrUserName    varchar(50),
    FstrDepartMent  varchar(50),
    fstr1  varchar(50),
    fstr2  varchar(50),
    fstr3  varchar(50),
    fstr4  varchar(50),
    fstr5  varchar(50),
    fdbl1  numeric(18,6),
    fdbl2  numeric(18,6),
    fdbl3  numeric(18,6),
    fdbl4  numeric(18,6),
    fdbl5  numeric(18,6),
    primary key (MBD, FintUserOrder)
);

-- The phases of a model in their order; fstr1 is the phase number (CPD).
create table CheckMBLevelDetail (
    MBD             varchar(15) not null,
    FintLevelOrder  integer not null,
    FstrLevel       varchar(50),
    FstrMemo        varchar(200),
    fstr1  varchar(50),
    fstr2  varchar(50),
    fstr3  varchar(50),
    fstr4  varchar(50),
    fstr5  varchar(50),
    fdbl1  numeric(18,6),
    fdbl2  numeric(18,6),
    fdbl3  numeric(18,6),
    fdbl4  numeric(18,6),
    fdbl5  numeric(18,6),
    primary key (MBD, FintLevelOrder)
);

create index CheckMBLevelDetail_Phase on CheckMBLevelDetail (fstr1);

-- One row per phase: a named group of approvers and the approvals it needs.
create table CheckProcessMaster (
    CPD                  varchar(15) not null primary key,
    fstrProcessName      varchar(50),
    FstrProcessDescribe  varchar(200),
    FdblNeedPeople       numeric(18,6),
    fstr1  varchar(50),
    fstr2  varchar(50),
    fstr3  varchar(50),
    fstr4  varchar(50),
    fstr5  varchar(50),
    fdbl1  numeric(18,6),
    fdbl2  numeric(18,6),
    fdbl3  numeric(18,6),
    fdbl4  numeric(18,6),
    fdbl5  numeric(18,6)
);

-- The approvers of a phase: a user, kept by its id (fstr1 = IdUser) with the
-- name, or a whole department alone.
create table CheckProcessDetail (
    CPD             varchar(15) not null,
    fintOrder       integer not null,
    fstrUserName    varchar(50),
    FstrDepartment  varchar(50),
    fstr1           varchar(50),
    fstr2  varchar(50),
    fstr3  varchar(50),
    fstr4  varchar(50),
    fstr5  varchar(50),
    fdbl1  numeric(18,6),
    fdbl2  numeric(18,6),
    fdbl3  numeric(18,6),
    fdbl4  numeric(18,6),
    fdbl5  numeric(18,6),
    primary key (CPD, fintOrder)
);

-- Which model flag covers the bills of an audit code, and the kind's name
-- shown in approval messages.
create table CheckBillKind (
    fstrBillCode  varchar(10) not null primary key,
    fstrKindFlag  varchar(30) not null,
    fstrKindName  varchar(50)
);

insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('BGJ', 'FbitSellBaoJia', '报价单');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('YWD', 'FbitSellOrder', '销售订单');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('CKD', 'FbitSellJiaoHuo', '送货单');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('ROW', 'FbitSellTuiHuo', '退货单');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('SSD', 'FbitSellFaPiao', '销售发票');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('SOD', 'FbitCgOrder', '采购订单');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('RKD', 'FbitSHCgOrder', '采购入库');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('RIW', 'FbitCgTuiHuo', '采购退货');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('CFD', 'FbitCgYFFaPiao', '采购发票');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('WXD', 'FbitSellDaiPing', '发外加工');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('GZD', 'fbitGzd', '印刷工单');
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('LLD', 'fbitLl', '生产领料');

-- One approval request per bill and model. fstrState: 待送审 (the audit found
-- the model applies), 审批中 (requests sent; fintLevel is the phase running),
-- 已批准, 未批准. The audit code, master table, state column and period let
-- the last approval complete the audit.
create table CheckBillRequest (
    fintID           integer generated by default as identity primary key,
    fstrBillNumber   varchar(15) not null,
    MBD              varchar(50) not null,
    fstrMBName       varchar(50),
    fstrBillCode     varchar(10),
    fstrKindName     varchar(50),
    fstrMasterTable  varchar(50),
    fstrStateField   varchar(50),
    fstrPeriodID     varchar(10),
    fstrRequester    varchar(50),
    fstrMemo         text,
    fstrState        varchar(10),
    fintLevel        integer default 0,
    fbitTempPass     smallint default 0,
    fstrTempPerson   varchar(50),
    fdatTempPass     timestamp(0),
    fdatRequest      timestamp(0),
    fdatDone         timestamp(0)
);

create unique index CheckBillRequest_Bill on CheckBillRequest (fstrBillNumber, MBD);

-- One row per approver and phase of a request, tied to the approval message
-- (SMD) the approver received. Open: not answered (fstrAnswer empty) and not
-- closed (a phase completed, a refusal or a new hand-off closes the rest).
create table Base_SendReplyDetail (
    fintID          integer generated by default as identity primary key,
    SMD             varchar(15) not null,
    fintOrder       integer,
    fstrReplyUser   varchar(50),
    fdatReply       timestamp(0),
    fstrBillNumber  varchar(50),
    fstrbillType    varchar(50),
    fstrToName      varchar(50),
    fstrToUserID    varchar(50),
    fstrMemo        varchar(200),
    fstr1           varchar(50),
    fstr2           varchar(50),
    fstrmbid        varchar(50),
    fstrJdid        varchar(50),
    fstrJdName      varchar(50),
    fintRequestID   integer,
    fintLevel       integer,
    fintNeed        integer,
    fstrAnswer      varchar(1),
    fbitClosed      smallint default 0
);

create index Base_SendReplyDetail_SMD on Base_SendReplyDetail (SMD);
create index Base_SendReplyDetail_Request on Base_SendReplyDetail (fintRequestID);
