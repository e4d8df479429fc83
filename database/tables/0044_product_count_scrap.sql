-- Finished-goods stock counts (CCP) and product scrap (BFD): two small documents on the
-- customers' printed products that share one line layout. Confirming a count books the
-- difference of each counted line against the book stock it was loaded with; auditing a scrap
-- books its lines out (see ../postgres/README.md, Stock ledger). Both are full-edition windows;
-- the tables exist on both engines so that a file moves between them unchanged.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table Kcgl_CpPDMaster (
    CCP                    varchar(15) not null primary key,
    Fstrmemo               varchar(200),
    fdatMakeDate           timestamp(0),
    fstrMakePerson         varchar(30),
    fstrMakePersonID       varchar(20),
    fdatCheckDate          timestamp(0),
    fstrCheckPerson        varchar(30),
    fstrstatus             varchar(10),
    fbitIsCheck            smallint default 0,
    fbitPrint              smallint default 0,
    fbitbillzf             smallint default 0
);

create index Kcgl_CpPDMaster_Made on Kcgl_CpPDMaster (fdatMakeDate);

-- fdblProductQuantity is the counted quantity: NULL while the line is not counted, which books
-- nothing; FDBL1 the book stock loaded; fdbl2 the difference shown (counted less book).
create table Kcgl_CpPDDetail (
    CCP                    varchar(15) not null,
    fintOrder              integer not null,
    fstrProductID          varchar(50),
    fstrProductName        varchar(50),
    fstrProductStyle       varchar(50),
    fdbl4                  numeric(18,6),
    fdbl5                  numeric(18,6),
    fstr5                  varchar(50),
    fdblProductMoney       numeric(18,6),
    fdblProductPrice       numeric(18,6),
    fdblProductQuantity    numeric(18,6),
    fstrProductUnit        varchar(10),
    fstrMemo               varchar(100),
    FDBL1                  numeric(18,6),
    fstr1                  varchar(50),
    fstr2                  varchar(50),
    fstr3                  varchar(50),
    fstr4                  varchar(50),
    fdbl2                  numeric(18,6),
    fdbl3                  numeric(18,6),
    fstrckid               varchar(50),
    fstrckName             varchar(50),
    primary key (CCP, fintOrder)
);

create table Kcgl_CpbfMaster (
    BFD                    varchar(15) not null primary key,
    Fstrmemo               varchar(200),
    fdatMakeDate           timestamp(0),
    fstrMakePerson         varchar(30),
    fstrMakePersonID       varchar(20),
    fdatCheckDate          timestamp(0),
    fstrCheckPerson        varchar(30),
    fstrstatus             varchar(10),
    fbitIsCheck            smallint default 0,
    fbitPrint              smallint default 0,
    fbitbillzf             smallint default 0
);

create index Kcgl_CpbfMaster_Made on Kcgl_CpbfMaster (fdatMakeDate);

-- fdblProductQuantity is the quantity scrapped, fstrMemo the reason.
create table Kcgl_CpbfDetail (
    BFD                    varchar(15) not null,
    fintOrder              integer not null,
    fstrProductID          varchar(50),
    fstrProductName        varchar(50),
    fstrProductStyle       varchar(50),
    fdbl4                  numeric(18,6),
    fdbl5                  numeric(18,6),
    fstr5                  varchar(50),
    fdblProductMoney       numeric(18,6),
    fdblProductPrice       numeric(18,6),
    fdblProductQuantity    numeric(18,6),
    fstrProductUnit        varchar(10),
    fstrMemo               varchar(100),
    FDBL1                  numeric(18,6),
    fstr1                  varchar(50),
    fstr2                  varchar(50),
    fstr3                  varchar(50),
    fstr4                  varchar(50),
    fdbl2                  numeric(18,6),
    fdbl3                  numeric(18,6),
    fstrckid               varchar(50),
    fstrckName             varchar(50),
    primary key (BFD, fintOrder)
);

-- The counts and the scrap print at once through their default layouts.
insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Stora_CheckProduct_DocuFrm', '成品盘点', '库存管理', '成品盘点单', 'CCP', 1);
insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Stora_RejectProduct_DocuFrm', '成品报废', '库存管理', '成品报废单', 'BFD', 1);
