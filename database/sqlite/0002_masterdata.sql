-- Master data: customers, suppliers, materials, staff, sizes, dies, and the
-- category and lookup lists that their cards pick from.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- No foreign keys: the cards keep their own rules (in-use checks, cascade
-- deletes) and some of them write child rows before the parent is posted.

-- Categories. The two-character code (SortDefault, CustomerSortDh,
-- SupplySortDh) starts every code of the records in that category.
create table productsort (
    ProductSortID    text not null primary key,
    ProductSortName  text,
    SortDefault      text
);

create table customersort (
    CustomerSortID    text not null primary key,
    CustomerSortName  text,
    CustomerSortDh    text
);

create table supplysort (
    SupplySortID    text not null primary key,
    SupplySortName  text,
    SupplySortDh    text
);

-- Lookup lists.
create table Base_CusSx (
    FstrKhSxid    text not null primary key,
    fstrKhSxName  text,
    fstr1         text,
    fstr2         text,
    Fdbl1         real,
    fdbl2         real
);

create table Department (
    DeptCode      text not null primary key,
    DeptName      text,
    DeptDirector  text,
    DeptMemo      text
);

create table Zwb (
    ZwCode  text not null primary key,
    ZwName  text,
    Fstr1   text,
    Fdbl1   real
);

create table Warehouse (
    WhCode      text not null primary key,
    WhName      text,
    WhDirector  text,
    WhMemo      text
);

-- Machines and work assignments; presses have fstrMachineSortDH = 印刷设备.
create table SaleType (
    fstrMachinNo       text not null primary key,
    fstrMachinName     text,
    fstrMachineSortDH  text,
    fdblWageRation     real
);

-- Currencies: fstrBbCode is the serial of the list, fstrBbDh the currency code
-- (RMB, USD) that documents store, fdblHl the exchange rate.
create table Bbtype (
    fstrBbCode  text not null primary key,
    fstrBbName  text,
    fstrBbDh    text,
    fdblHl      real,
    fdbl1       real
);

create table RevenueCode (
    fstrRevenueID    text not null primary key,
    fstr1            text,
    fstrRevenueType  text,
    fstrRevenueName  text,
    fdblRevenueRate  real,
    fstr2            text,
    fstr3            text,
    fstr4            text,
    fstr5            text,
    fdbl1            real,
    fdbl2            real,
    fdbl3            real,
    fdbl4            real,
    fdbl5            real
);

-- Salesmen; fstrManCode is the staff id of the salesman.
create table Sale_SaleMan (
    fstrManCode    text not null primary key,
    fstrManName    text,
    fdblComAmount  real,
    fintOrder      integer
);

-- Payment conditions. PCDate is a number of days, or the day of the month
-- for a monthly settlement (Pcfashion = 按日期付款).
create table PaymentCondition (
    PCCode     text not null primary key,
    PCName     text,
    PCDate     integer,
    Pcfashion  text,
    PCsubiect  text,
    fstrmemo   text,
    fstr1      text,
    fstr2      text,
    fstr3      text,
    fstr4      text,
    fstr5      text,
    fdbl1      real,
    fdbl2      real,
    fdbl3      real,
    fdbl4      real,
    fdbl5      real
);

-- Customer classes with the percentage the costing applies.
create table vipsort (
    fintID     integer primary key autoincrement,
    fstrVip    text,
    fdblRatio  real,
    fdbl1      real,
    fdbl2      real,
    fstr1      text
);

create table DeliverGood (
    fstrDeliverId    text not null primary key,
    fstrDeliverName  text
);

-- Price lists offered on the material card (01 purchase price and so on).
create table ProductList (
    fstrpriceno        text not null primary key,
    fstrpricelistname  text
);

-- Customers.
create table Customer (
    fstrCustomerID           varchar(30) not null primary key,
    fstrCustomerParentID     varchar(50),
    fstr7                    varchar(50),
    fstrCustomerName         varchar(50),
    fstrenglish              varchar(50),
    fstrBbtype               varchar(50),
    fstrCustomerContactName  varchar(50),
    fstOfficePhotoNumber     varchar(50),
    fstOfficePhoneNumber2    varchar(50),
    fstShoujiNumber          varchar(50),
    fstrCustomerEmail        varchar(50),
    fstrFxNumber             varchar(50),
    fstrFaMan                varchar(50),
    fstrZcMoney              real,
    fstrCustomerAddressName  varchar(100),
    fstrwww                  varchar(50),
    Fstrobligate2            varchar(50),
    Fstrobligate1            varchar(50),
    fstrCustomerPostalCode   varchar(50),
    fstrProperty1            varchar(50),
    fstr10                   varchar(50),
    fstrPaymentCondition     varchar(50),
    fintDate                 integer,
    Fstrfymc                 varchar(20),
    fdbl4                    real,
    fstrCWTaxGroup           varchar(50),
    fdbl5                    real,
    fdblwarningMoney         real,
    fstrkaipiao              varchar(50),
    Fstr1                    varchar(50),
    fbitProperty1            smallint default 0,
    FbitDongJie              smallint default 0,
    fstrCustomerFreeze       smallint,
    fbitIsUsed               smallint default 0,
    fintPaymentMonth         integer,
    fstrqyxz                 text,
    fstrBankDescription      text,
    fstrCustomerSh           text,
    fstrAccountNumber        text
);

create index Customer_Parent on Customer (fstrCustomerParentID);

-- Contacts and delivery addresses of a customer. The card numbers new rows
-- by count + 1, which can repeat after a delete, so rows get a surrogate key.
create table LinkManInfo (
    fintID          integer primary key autoincrement,
    fstrCustomerID  varchar(30),
    fintOrder       integer,
    FstrLMName      varchar(50),
    fstr1           varchar(50),
    fstr2           varchar(50),
    fstrTelOne      varchar(50),
    fstrTelTwo      varchar(50),
    fstrMobile      varchar(50),
    fstrFax         varchar(50),
    fstrEmail       varchar(50),
    fstrMSN         varchar(50),
    fstrAddress     varchar(100),
    fstrPosition    varchar(100),
    fstrMemo1       varchar(200),
    fstrMemo2       varchar(200),
    fstrPassWord    varchar(50),
    fstrZip         varchar(50),
    fstr3           varchar(50),
    fstr4           varchar(50),
    fstr5           varchar(50),
    fdbl1           real,
    fdbl2           real,
    fdbl3           real,
    fdbl4           real,
    fdbl5           real
);

create index LinkManInfo_Owner on LinkManInfo (fstrCustomerID, fintOrder);

create table CustomerAddressInfo (
    fintID           integer primary key autoincrement,
    fstrCustomerID   varchar(30),
    fintOrder        integer,
    FstrAddressName  varchar(50),
    fstrStreet       varchar(100),
    fstrSection      varchar(100),
    fstrCity         varchar(50),
    fstrPostCode     varchar(50),
    fstrArea         varchar(50),
    fstrProvince     varchar(50),
    fstrCountry      varchar(50),
    fstr1            varchar(50),
    fstr2            varchar(50),
    fstr3            varchar(50),
    fstr4            varchar(50),
    fstr5            varchar(50),
    fdbl1            real,
    fdbl2            real,
    fdbl3            real,
    fdbl4            real,
    fdbl5            real
);

create index CustomerAddressInfo_Owner on CustomerAddressInfo (fstrCustomerID, fintOrder);

-- Suppliers.
create table Supply (
    fstrSupplyID           varchar(30) not null primary key,
    fstrSupplyParentID     varchar(50),
    fstrSupplyParentName   varchar(50),
    fstrSupplyName         varchar(50),
    fstr6                  varchar(50),
    fstrhb                 varchar(50),
    fstrSupplyContactName  varchar(50),
    fstrlxrtel1            varchar(50),
    fstrLxrTel             varchar(50),
    fstrRepresentative     varchar(50),
    fstrFaxNumber          varchar(50),
    fstrSupplyEmail        varchar(50),
    fstrSupplyMemo         varchar(200),
    fstrlegalPerson        varchar(20),
    fstrzcmoney            real,
    fstrSupplyAddressName  varchar(100),
    fstrwww                varchar(50),
    fstrCgName             varchar(100),
    fstrCgid               varchar(30),
    fstrPaymentCondition   varchar(50),
    fdbl4                  real,
    fstrPayDate            varchar(50),
    fdbl5                  real,
    fstrCWTaxGroup         varchar(50),
    fstrCWsl               real,
    fbitIsUsed             smallint default 0,
    fbitCWUnite            smallint default 0,
    fbitEffectDay          smallint default 0,
    FbitDongJie            smallint default 0,
    FbitPayDong            smallint default 0,
    FbitOnePay             smallint default 0,
    fintPaymentMonth       integer,
    fstrOfficePhotoNumber  text,
    fstrCgfp               text
);

create index Supply_Parent on Supply (fstrSupplyParentID);

create table SupplyLMInfo (
    fintID        integer primary key autoincrement,
    fstrSupplyID  varchar(30),
    fintOrder     integer,
    FstrLMName    varchar(50),
    fstr1         varchar(50),
    fstr2         varchar(50),
    fstrTelOne    varchar(50),
    fstrTelTwo    varchar(50),
    fstrMobile    varchar(50),
    fstrFax       varchar(50),
    fstrEmail     varchar(50),
    fstrMSN       varchar(50),
    fstrAddress   varchar(100),
    fstrPosition  varchar(100),
    fstrMemo1     varchar(200),
    fstrMemo2     varchar(200),
    fstrPassWord  varchar(50),
    fstrZip       varchar(50),
    fstr3         varchar(50),
    fstr4         varchar(50),
    fstr5         varchar(50),
    fdbl1         real,
    fdbl2         real,
    fdbl3         real,
    fdbl4         real,
    fdbl5         real
);

create index SupplyLMInfo_Owner on SupplyLMInfo (fstrSupplyID, fintOrder);

create table SupplyAddressInfo (
    fintID           integer primary key autoincrement,
    fstrSupplyID     varchar(30),
    fintOrder        integer,
    FstrAddressName  varchar(50),
    fstrStreet       varchar(100),
    fstrSection      varchar(100),
    fstrCity         varchar(50),
    fstrPostCode     varchar(50),
    fstrArea         varchar(50),
    fstrProvince     varchar(50),
    fstrCountry      varchar(50),
    fstr1            varchar(50),
    fstr2            varchar(50),
    fstr3            varchar(50),
    fstr4            varchar(50),
    fstr5            varchar(50),
    fdbl1            real,
    fdbl2            real,
    fdbl3            real,
    fdbl4            real,
    fdbl5            real
);

create index SupplyAddressInfo_Owner on SupplyAddressInfo (fstrSupplyID, fintOrder);

-- Materials and products. Prices stored under fstr names are numbers.
create table Product (
    fstrProductID             varchar(30) not null primary key,
    fstrProductName           text,
    fstrProductName2          text,
    fstrParentProduct         text,
    fstrparentproductname     text,
    fstrProductUnit           text,
    fstrProductUnit2          text,
    fstr8                     text,
    fstrWarehouseName         text,
    fdblXs                    real,
    fbitCg                    smallint default 0,
    fbitSc                    smallint default 0,
    fbitXs                    smallint default 0,
    fbitFwjg                  smallint default 0,
    fbitGdzc                  smallint default 0,
    fbitIsFreeze              smallint default 0,
    fstrProductInPrice        real,
    fdblzjcgjg                real,
    fstrProductBatchOutPrice  real,
    FstrCgSupplyName          text,
    FstrCgSupplyId            text,
    fdblmcgsl                 real,
    fstrCgBzUnit              text,
    fdblCgBz                  real,
    fstrCgShmc                text,
    fstrCgShDm                text,
    fdblCgShl                 real,
    fdbl6                     real,
    fdbl7                     real,
    fstrXsBzUnit              text,
    fdblXsBz                  real,
    fstrXSShmc                text,
    fstrXSShDm                text,
    fdblXsShl                 real,
    fdblbzqts                 real,
    fstryxqmemo               text
);

create index Product_Parent on Product (fstrParentProduct);

-- Optional suppliers of a material with their price per purchase unit.
create table ProductSupply (
    fintID            integer primary key autoincrement,
    fstrproductid     varchar(50),
    fstrSupplyid      varchar(50),
    fstrSupplyName    varchar(50),
    fdblProductPrice  real,
    fstrStyle         varchar(50),
    fstr1             varchar(50),
    fstrLevel         varchar(30)
);

create index ProductSupply_Product on ProductSupply (fstrproductid);

-- Material stock rows: opening stock and stock limits per size (规格)
-- and warehouse.
create table StockInit (
    fintID            integer primary key autoincrement,
    FSTRPRODUCTID     varchar(30),
    FSTRPRODUCTNAME   varchar(50),
    fstrproductstyle  varchar(50),
    fstr1             varchar(50),
    fstrBatch         varchar(50),
    fdblmin           real,
    fdblmax           real,
    fstrOhID          varchar(50),
    fstrohname        varchar(100),
    fdatPdDate        text,
    fstrproductunit   varchar(10),
    fbitsd            smallint default 0,
    Fdbljs            real,
    fdblQcsl          real,
    fdblQcje          real,
    fdbl1             real,
    fdbl2             real,
    fdbl3             real,
    fstr2             text,
    fstr3             text,
    fstrCustomerid    text
);

create index StockInit_Product on StockInit (FSTRPRODUCTID, fstrproductstyle);

-- Staff.
create table clerkinfo (
    fstrClerkID          varchar(30) not null primary key,
    fstrClerkName        varchar(100),
    Fstrobligate1        varchar(50),
    Fstrsfjh             varchar(10),
    FstrXl               varchar(20),
    FdatCsrq             text,
    fstrsfz              varchar(50),
    fstrHomePhotoNumber  varchar(50),
    Fstrobligate2        varchar(50),
    fstr2                varchar(50),
    fstrAddressName      varchar(50),
    Fdbljbgz             real,
    fstrDepart           varchar(50),
    FstrZw               varchar(20),
    fstrGX               varchar(50),
    Img                  blob
);

-- Common sizes. The name is unique; rows carry a surrogate key so that a
-- size can be renamed.
create table Base_Style (
    fintID         integer primary key autoincrement,
    fstrStyleName  varchar(50) unique,
    fstr1          text,
    fstr2          text,
    fstr3          text,
    fstr4          text,
    fstr5          text,
    fdblwidth      real,
    fdbllength     real,
    fdbl1          real,
    fdbl2          real,
    fdbl3          real,
    fdbl4          real,
    fdbl5          real,
    fdblKlwidth    real,
    fdblKllength   real,
    fdblPs         real,
    fdblKs         real,
    fbitsc         smallint default 0,
    fbitxs         smallint default 0,
    fbitcg         smallint default 0
);

-- Dies (fstrType 刀版) and the drawing file stored in the row. The die number
-- is not always filled (the table holds other kinds of rows), so rows carry
-- a surrogate key.
create table Dminfo (
    fintID          integer primary key autoincrement,
    Dmid            varchar(50),
    fstrType        varchar(10),
    fstrGA          varchar(50),
    fstr1           varchar(50),
    fstrSupplyid    varchar(50),
    fstrSupplyName  varchar(50),
    fstrlength      varchar(50),
    fstrwidth       varchar(50),
    fImgAttach      blob,
    fstrMemo        varchar(200),
    fstrGzd         varchar(50),
    fstr2           varchar(50),
    fdbltopbottom   real,
    fdbltb          real,
    fdblleftright   real,
    fdbllr          real,
    fdblJd          real,
    fdblMoney       real,
    fdbl1           real,
    fdbl2           real,
    fdatcheckdate   text
);

create index Dminfo_Dmid on Dminfo (Dmid);
create index Dminfo_GA on Dminfo (fstrGA);
