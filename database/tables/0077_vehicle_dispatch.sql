-- Vehicle dispatch notes ("派车单", bill type LDC): one trip of a driver and a car with the
-- delivery notes it carries, each line holding the customer's contact data copied from its note.
-- The register and the driver report read the lines through Logistics_DispatchCar_VIEW.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table Logistics_DispatchCarMaster (
    LDC              varchar(15) not null primary key,
    fstrDriver       varchar(50),
    fstrCarNo        varchar(50),
    fstrTel          varchar(50),
    fstrBilltype     varchar(50),
    fdatStartdate    timestamp(0),
    fstrMemo         varchar(200),
    fstrStatus       varchar(20),
    fstrMakePerson   varchar(50),
    fdatMakeDate     timestamp(0),
    fstrCheckPerson  varchar(50),
    fdatCheckDate    timestamp(0),
    fbitIsCheck      smallint default 0,
    fbitPrint        smallint default 0,
    fbitbillzf       smallint default 0
);

create table Logistics_DispatchCarDetail (
    LDC               varchar(15) not null,
    fintorder         integer not null,
    fstrSrcType       varchar(50),
    fstrSrcID         varchar(50),
    fstrCustomerID    varchar(50),
    fstrCustomerName  varchar(50),
    fstrCusLxr        varchar(50),
    fstrCusTel        varchar(50),
    fstrCusMobile     varchar(50),
    fDatArrive        timestamp(0),
    fstr1             varchar(50),
    fstr2             varchar(50),
    fstr3             varchar(50),
    fstr4             varchar(50),
    fstr5             varchar(50),
    fstr6             varchar(50),
    fstr7             varchar(50),
    fstr8             varchar(50),
    fstr9             varchar(50),
    fdbl1             numeric(18,6),
    fdbl2             numeric(18,6),
    fdbl3             numeric(18,6),
    fdbl4             numeric(18,6),
    fdbl5             numeric(18,0),
    primary key (LDC, fintorder)
);

-- The lists read a date window of audited notes; the lines are found by the note they carry.
create index Logistics_DispatchCarMaster_Made on Logistics_DispatchCarMaster (fdatMakeDate);
create index Logistics_DispatchCarDetail_Src on Logistics_DispatchCarDetail (fstrSrcID);

-- The note prints the shipped template ReportFile/LDC.rmf.
insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Logistics_DispatchCarDocuFrm', '派车单', '物流管理', '派车单', 'LDC', 1);
