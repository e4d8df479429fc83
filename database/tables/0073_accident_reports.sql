-- Quality accident reports: one row per report on a job ticket, numbered from a counter of
-- their own (six digits with leading zeros, more digits past 999999; a number is never handed
-- out twice, also after a report is deleted).
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table Scgl_FaultReport (
    FRN                varchar(50) not null primary key,
    fstrTechnicBillNo  varchar(50),
    fstrNames          varchar(50),
    fstrFaultResult    varchar(50),
    fstrFaultReason    varchar(500),
    fdblMoneyLost      numeric(24,8),
    fstrRespDept       varchar(50),
    fstrRespPerson     varchar(50),
    fstrPunish         varchar(50),
    fstrRectify        varchar(500),
    fstrReportPerson   varchar(50),
    fdatReportTime     timestamp(0),
    fstrRemark         varchar(500),
    fstrMakePerson     varchar(50),
    fdatMakeDate       timestamp(0),
    fstrCheckPerson    varchar(50),
    fdatCheckDate      timestamp(0),
    fbitIsCheck        smallint default 0,
    fbitPrint          smallint default 0
);

-- The finish of a make-up ticket looks for its report.
create index Scgl_FaultReport_Ticket on Scgl_FaultReport (fstrTechnicBillNo);

-- The last report number handed out (-1: none yet, so the first is "000000"); its one row is
-- locked by the save that draws the next number.
create table Scgl_FaultReportCounter (
    fintID    integer not null primary key,
    fintLast  bigint not null default -1
);

insert into Scgl_FaultReportCounter (fintID, fintLast) values (1, -1);

-- The report prints the shipped template ReportFile/FRN.rmf.
insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Manu_QualityAccidentReport_DocuFrm', '质量事故报告', '生产管理', '质量事故报告', 'FRN', 1);

-- The output statistics read the output rows of a date range.
create index WorkerQty_Workdate on WorkerQty (fdatWorkdate);
