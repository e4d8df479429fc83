-- Quotations: header, lines, and the parts and process rows of each line.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Quotation header, one row per quotation. fstr4 is the state ("未定" while open);
-- fintVersion grows with every save and audit, so a save can tell that the stored
-- quotation changed since it was loaded. fdbl1 … fdbl5 and fdblFyS are handed to the
-- sales order unchanged; the quotation never computes them.
create table BGJMaster (
    BGJ                      varchar(15) not null primary key,
    fstr4                    varchar(20),
    fbitIsCheck              smallint default 0,
    fbitPrint                smallint default 0,
    fbitbillzf               smallint default 0,
    fbitManager              smallint default 0,
    fstrStatus               smallint default 0,
    fstrMakePerson           varchar(30),
    fdatMakeDate             timestamp(0),
    fstrCheckPerson          varchar(30),
    fdatCheckDate            timestamp(0),
    fstrCustomerID           varchar(30),
    fstrCustomerName         varchar(50),
    fstrCustomerContactName  varchar(50),
    fstr5                    varchar(100),
    fstrOfficePhotoNumber    varchar(100),
    fstrywyid                varchar(50),
    fstrywyName              varchar(50),
    fstrFkModeid             varchar(50),
    fstrFkMode               varchar(50),
    fdblFkMonth              numeric(18,4),
    fdblFkTs                 numeric(18,4),
    fstrRMBType              varchar(20),
    fdblRMBHL                numeric(18,6),
    fstrBaseRMBType          varchar(20),
    fdblBaseRMBHL            numeric(18,6),
    fdatJHDate               timestamp(0),
    Fstrmemo                 varchar(500),
    Fstr1                    varchar(20),
    fstr2                    varchar(50),
    fstrCustomerAddressName  varchar(200),
    fstr7                    varchar(50),
    fstr10                   varchar(200),
    fstr3                    varchar(200),
    fdblWbMoney              numeric(18,4),
    fdbl6                    numeric(18,4),
    fdblBillMoney            numeric(18,4),
    fdbl1                    numeric(18,4),
    fdbl2                    numeric(18,4),
    fdbl3                    numeric(18,4),
    fdbl4                    numeric(18,4),
    fdbl5                    numeric(18,4),
    fdblFyS                  numeric(18,4),
    fintVersion              integer default 0
);

create index BGJMaster_Customer on BGJMaster (fstrCustomerID, fdatMakeDate);
create index BGJMaster_MakeDate on BGJMaster (fdatMakeDate);

-- Quotation lines, ordered by fintOrder. Fdbl1 is the quantity taken into audited sales
-- orders (kept by the order's audit), plus fdblWqClose, the remainder a manual close of the
-- line keeps apart. Prices are numeric(18,4) like every price.
create table BGJDetail (
    BGJ                   varchar(15) not null,
    fintOrder             integer not null,
    fstrProductID         varchar(50),
    fstrProductStyle      varchar(400),
    fstrProductName       varchar(500),
    fdblProductPrice      numeric(18,4),
    fstrProductUnit       varchar(50),
    fdblProductQuantity   numeric(18,4),
    fdblProductMonney     numeric(18,4),
    Fstr1                 varchar(50),
    Fstr2                 varchar(4000),
    Fstr3                 varchar(50),
    Fstr4                 varchar(50),
    Fstr5                 varchar(50),
    Fstr6                 varchar(50),
    Fstr7                 varchar(50),
    Fstr8                 varchar(50),
    Fstr9                 varchar(50),
    Fstr10                varchar(200),
    Fdbl1                 numeric(18,4),
    Fdbl2                 numeric(18,4),
    Fdbl3                 numeric(18,4),
    Fdbl4                 numeric(18,4),
    Fdbl5                 numeric(18,4),
    Fdat1                 timestamp(0),
    Fbit1                 smallint default 0,
    Fstrmemo              varchar(200),
    fdblsl                numeric(18,4),
    fdblProductPrice1     numeric(18,6),
    fdblProductPrice2     numeric(18,6),
    fdblProductPrice3     numeric(18,6),
    fdblProductMonney1    numeric(18,6),
    fdblProductMonney2    numeric(18,6),
    fdblProductMonney3    numeric(18,6),
    fdblProductQuantity1  numeric(18,6),
    fdblProductQuantity2  numeric(18,6),
    fdblProductQuantity3  numeric(18,6),
    fdblWqClose           numeric(18,4),
    primary key (BGJ, fintOrder)
);

create index BGJDetail_Product on BGJDetail (fstrProductID);

-- Parts of a quotation line, key BGJ + fstrBjdXh (the line's fintOrder as text) + fstrBj.
create table BJDControlGx (
    BGJ          varchar(15) not null,
    fstrBjdXh    varchar(10) not null,
    fstrBj       varchar(50) not null,
    Fstr1        varchar(50),
    Fstr2        varchar(50),
    fstr3        varchar(50),
    fstr4        varchar(50),
    fstr5        varchar(50),
    fstr6        varchar(50),
    fstr7        varchar(50),
    fstr8        varchar(50),
    fstrMatId    varchar(50),
    fstrMatNAME  varchar(50),
    Fbit1        smallint default 0,
    fbitYb       smallint default 0,
    fbit2        smallint default 0,
    fbit3        smallint default 0,
    fbit4        smallint default 0,
    Fdbl1        numeric(18,4),
    Fdbl2        numeric(18,4),
    fdbl3        numeric(18,6),
    fdbl4        numeric(18,6),
    fdbl5        numeric(18,6),
    fdbl6        numeric(18,6),
    fdbl7        numeric(18,6),
    fdbl8        numeric(18,6),
    fdbl9        numeric(18,6),
    fdbl10       numeric(18,6),
    fdbl11       numeric(18,6),
    fdbl12       numeric(18,6),
    fdbl13       numeric(18,6),
    fdbl14       numeric(18,6),
    fdbl15       numeric(18,6),
    fdbl16       numeric(18,6),
    fdbl17       numeric(18,6),
    fdbl18       numeric(18,6),
    fdblYsQty1   numeric(18,4),
    fdblYsQty2   numeric(18,4),
    fdblYsQty3   numeric(18,4),
    fdblYsQty4   numeric(18,4),
    fdblMatQty1  numeric(18,4),
    fdblMatQty2  numeric(18,4),
    fdblMatQty3  numeric(18,4),
    fdblMatQty4  numeric(18,4),
    fdblMatQty5  numeric(18,4),
    fdblMatQty6  numeric(18,4),
    fdblMatQty7  numeric(18,4),
    fdblMatQty8  numeric(18,4),
    fdblMatQty9  numeric(18,4),
    fstrMemo     varchar(100),
    primary key (BGJ, fstrBjdXh, fstrBj)
);

-- Process rows of a quotation line's parts; fstrBj is the part name, or the part name, "-" and
-- the part's sides text.
create table BJDYqGx (
    fintID      integer generated by default as identity primary key,
    BGJ         varchar(15) not null,
    fstrBjdXh   varchar(50) not null,
    FintOrder   integer,
    fstrBj      varchar(50),
    fstrGx      varchar(50),
    FstrStyle   varchar(50),
    fstr1       varchar(50),
    fstr2       varchar(50),
    fstr3       varchar(500),
    fstr4       varchar(50),
    fstr5       varchar(50),
    fstrNo      varchar(50),
    fdat1       timestamp(0),
    fdbl1       numeric(18,4),
    fdbl2       numeric(18,4),
    fdbl3       numeric(18,4),
    fdbl4       numeric(18,4),
    fdblQty     numeric(18,4),
    fstrUnit    varchar(50),
    fdblPrice   numeric(18,4),
    fdblMoney   numeric(18,4),
    fstrbz      varchar(1000)
);

create index BJDYqGx_Line on BJDYqGx (BGJ, fstrBjdXh);

-- A quotation is copied to a new quotation with its lines, parts and process rows.
insert into Base_CopyBillKind (fstrKeyField, fstrMasterTable, fstrDetailTable, fstrFunction)
values ('BGJ', 'BGJMaster', 'BGJDetail', 'copy_bill_bgj');
