-- Material stock counts (PDD): a physical count of one warehouse's materials against the book
-- stock. The count is loaded from the ledger, corrected, saved while open and confirmed once;
-- confirming books the differences into the stock ledger (Kcgl_CalcKc, see
-- ../postgres/README.md, Stock ledger). The bill's default print layout prints ReportFile/PDD.rmf.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create table CheckBillMaster (
    PDD                    varchar(15) not null primary key,
    fstrCheckid            varchar(20),
    fstrCheckName          varchar(50),
    fstrWarehouseID        varchar(10),
    fstrWarehouseName      varchar(50),
    fstrManualID           varchar(200),
    fdatMakeDate           timestamp(0),
    fstrMakePerson         varchar(30),
    fstrMakePersonID       varchar(20),
    fdatCheckDate          timestamp(0),
    fstrCheckPerson        varchar(30),
    fstr4                  varchar(10),
    fbitIsCheck            smallint default 0,
    fbitPrint              smallint default 0,
    fbitbillzf             smallint default 0
);

create index CheckBillMaster_Made on CheckBillMaster (fdatCheckDate);

-- One line per material, size and custom item counted: the book stock (fdbljs in the count
-- unit fstrProductBatch, fdblStockQuantity in the base unit fstrproductUnit), the counted
-- quantities (fdblCheckJs, fdblCheckQuantity) and the difference shown (fdblYKQuantity);
-- fstrReason is the material's custom item, Fdbllength its gram weight.
create table CheckBillDetail (
    PDD                    varchar(15) not null,
    fintorder              integer not null,
    fstrProductID          varchar(50),
    fstrProductName        varchar(100),
    fstrProductStyle       varchar(50),
    fstrproductUnit        varchar(10),
    fstrWarehouseID        varchar(10),
    fstrWarehouseName      varchar(50),
    fstrProductBatch       varchar(50),
    fdblStockQuantity      numeric(18,6),
    fdblCheckQuantity      numeric(18,6),
    fstrProductMoney       numeric(18,6),
    fdblYKQuantity         numeric(18,6),
    fstrReason             varchar(200),
    Fdbllength             numeric(18,6),
    fdblwidth              numeric(18,6),
    fdbljs                 numeric(18,6),
    fdblCheckJs            numeric(18,6),
    primary key (PDD, fintorder)
);

create index CheckBillDetail_Product on CheckBillDetail (fstrProductID);

insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Stora_CheckMaterial_DocuFrm', '材料盘点', '库存管理', '材料盘点单', 'PDD', 1);
