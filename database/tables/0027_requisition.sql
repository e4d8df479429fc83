-- Material requisitions (LLD): the issue of materials to production ("生产领料", "生产补料",
-- "材料报废") and, with fbitRedOrBlue = 1, the return of materials from production. The line
-- table keeps the requisition's full line layout (the document copies lines with all columns);
-- the simple edition names a line's job ticket in fdstr1, the full edition in fstr1.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table DrawMatMaster (
    LLD                    varchar(15) not null primary key,
    fstrManualID           varchar(20),
    fstr1                  varchar(20),
    fstrDrawMatId          varchar(50),
    fstrDrawMatName        varchar(50),
    FstrStockDepartName    varchar(50),
    fstrFLName             varchar(50),
    fstrMemo               varchar(200),
    fbitRedOrBlue          smallint default 0,
    fdatMakedate           timestamp(0),
    fstrMakePerson         varchar(30),
    fdatCheckDate          timestamp(0),
    fstrWorkPeriod         varchar(10),
    fbitIsCheck            smallint default 0,
    fbitPrint              smallint default 0,
    fbitbillzf             smallint default 0,
    fstrCheckPerson        varchar(30)
);

create index DrawMatMaster_Made on DrawMatMaster (fdatMakedate);
create index DrawMatMaster_Kind on DrawMatMaster (fstrManualID, fstr1);

create table DrawMatDetail (
    LLD                    varchar(15) not null,
    fintOrder              integer not null,
    fstrProductID          varchar(50),
    fstrProductName        varchar(50),
    fstrProductStyle       varchar(50),
    fdbl5                  numeric(18,6),
    fstr5                  varchar(50),
    fdblProductMoney       numeric(18,6),
    fdblProductPrice       numeric(18,6),
    fdblProductQuantity    numeric(18,6),
    fstrProductUnit        varchar(10),
    fstrWarehouseID        varchar(10),
    fstrWarehouseName      varchar(50),
    fstrMemo               varchar(100),
    fstrWorkBillID         varchar(20),
    fstrProductBatch       varchar(30),
    Fdbllength             numeric(18,6),
    Fdblwidth              numeric(18,6),
    Fdb1                   numeric(18,6),
    Fdbljs                 numeric(18,6),
    fstr1                  varchar(50),
    fdblProductPrice2      numeric(18,6),
    fstrmlbh               varchar(50),
    fstrtxm                varchar(50),
    fstrXh                 varchar(50),
    fdblxs1                numeric(18,6),
    fdblxs2                numeric(18,6),
    fdblxs3                numeric(18,6),
    fdblxs4                numeric(18,6),
    fstrmlbh1              varchar(50),
    fstrckid               varchar(50),
    fstrckName             varchar(50),
    Fdatescrq              timestamp(0),
    fstrsedm               varchar(50),
    fstrse                 varchar(50),
    fdblyjmony             numeric(18,6),
    fstrkmbh               varchar(50),
    fstrcbhsdm             varchar(50),
    fstrxmdm               varchar(50),
    fdblwqsl               numeric(18,6),
    fdblkcz                numeric(18,6),
    fstrxsdd               varchar(50),
    fstrcogm               varchar(50),
    fstrslx                varchar(50),
    fstrmbb                varchar(50),
    fstrmbgjz              varchar(50),
    fstrjch                varchar(50),
    fstrywhb               varchar(50),
    fstrdwwlh              varchar(50),
    fdblcd                 numeric(18,6),
    fdblkd                 numeric(18,6),
    fdblgd                 numeric(18,6),
    fdbltj                 numeric(18,6),
    fstrtjdw               varchar(50),
    fdblzl                 numeric(18,6),
    fdblssje               numeric(18,6),
    fstrdjbh               varchar(50),
    fstrgrrz               varchar(50),
    fstrgz                 varchar(50),
    fdblfjfy               numeric(18,6),
    fdblfjfy1              numeric(18,6),
    fstrYJ1ssz             varchar(50),
    fdblYJ1ss              numeric(18,6),
    fdblYJ1ssbb            numeric(18,6),
    fdblYJ1gz              numeric(18,6),
    fdblfjfy2              numeric(18,6),
    fdblfjfy3              numeric(18,6),
    fStrYJ2ssz             varchar(50),
    fdblYJ2ss              numeric(18,6),
    fdblYJ2ssbb            numeric(18,6),
    fdblYJ2gz              numeric(18,6),
    fdblfjfy4              numeric(18,6),
    fdblfjfy5              numeric(18,6),
    fstrYJ3ssz             varchar(50),
    fdblYJ3ss              numeric(18,6),
    fdblYJ3ssbb            numeric(18,6),
    fdblYJ3gz              numeric(18,6),
    fdblfxje               numeric(18,6),
    fdblml                 numeric(18,6),
    fstrdz                 varchar(50),
    fstrmbpz               varchar(50),
    fstryswl               varchar(50),
    fstrzywb               varchar(50),
    fstrfyfs               varchar(50),
    fstrzdd                varchar(50),
    fstrjclx               varchar(50),
    fstrjcck               varchar(50),
    fstrgjc                varchar(50),
    fstrjcdw               varchar(50),
    fstrbzbh               varchar(50),
    fdblBl                 numeric(18,6),
    fdstr1                 varchar(50),
    primary key (LLD, fintOrder)
);

create index DrawMatDetail_Product on DrawMatDetail (fstrProductID);
create index DrawMatDetail_Ticket on DrawMatDetail (fstr1);

-- The running serial of each requisition type: the next serial to give. A bill takes its serial
-- when it is first stored, inside that save (see the engines' trigger on DrawMatMaster).
create table DrawMatSerial (
    fstrManualID           varchar(20) not null primary key,
    fintNext               integer not null default 0
);

-- The audit's stock limit sums the movements of one material, size, custom item and warehouse:
-- an index holding all of them answers without reading the movement rows.
create index Kcgl_CalcKc_Key on Kcgl_CalcKc (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fdblSl);
