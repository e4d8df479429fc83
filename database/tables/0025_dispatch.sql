-- Dispatch notes: in-house job-ticket processes handed to a machine and its operators. One line
-- per process row of a ticket; the line keeps the row it came from (fstrSrcKey, "table:id"), so
-- the audit of the note can mark that row dispatched and its un-audit can give it back.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table Scgl_SendWorkerMaster (
    SWK               varchar(15) not null primary key,
    fstrGxName        varchar(50),
    fstrWorkerCenter  varchar(100),
    fstrMemo          varchar(200),
    fstr1             varchar(20),
    fstrMakePerson    varchar(50),
    fdatMakeDate      timestamp(0),
    fstrCheckPerson   varchar(50),
    fdatCheckDate     timestamp(0),
    fbitPrint         smallint default 0,
    fbitIsCheck       smallint default 0,
    fbitbillzf        smallint default 0
);

create index Scgl_SendWorkerMaster_MakeDate on Scgl_SendWorkerMaster (fdatMakeDate);

create table Scgl_SendWorkerDetail (
    SWK                  varchar(15) not null,
    fintOrder            integer not null,
    fstrIsSel            varchar(50),
    fstrBianHao          varchar(50),
    fstrBanCi            varchar(50),
    fstrLiuZNo           varchar(50),
    fstrBanGroup         varchar(50),
    fstrOperator         varchar(50),
    fstrEquipment        varchar(100),
    fdblPlanQuantity     numeric(18,4),
    fstrCheckPerson      varchar(50),
    fdatCheckDate        timestamp(0),
    fdatPlanStart        timestamp(0),
    fdatPlanComplete     timestamp(0),
    fstrMemo             varchar(2000),
    fstr1                varchar(4000),
    fstr2                varchar(100),
    fstr3                varchar(1000),
    fstr4                varchar(50),
    fstr5                varchar(50),
    fdbl1                numeric(18,6),
    fdbl2                numeric(18,6),
    fdbl3                numeric(18,6),
    fdbl4                numeric(18,6),
    fdbl5                numeric(18,6),
    fstr6                varchar(100),
    fstr7                varchar(400),
    fstr8                varchar(400),
    fstr9                varchar(50),
    fstr10               varchar(50),
    fdatActuallyStart    timestamp(0),
    fdatActuallyComplete timestamp(0),
    fstrSrcKey           varchar(50),
    primary key (SWK, fintOrder)
);

create index Scgl_SendWorkerDetail_Src on Scgl_SendWorkerDetail (fstrSrcKey);
create index Scgl_SendWorkerDetail_Ticket on Scgl_SendWorkerDetail (fstrBianHao);

-- A process row's mark `fbitPg` (on an audited dispatch note or outsourcing order) comes with the
-- outsourcing orders' migration.

-- The scheduling list reads the audited tickets that are not closed.
create index WorkBillMaster_Check on WorkBillMaster (fbitIsCheck, fbitbillzf);
