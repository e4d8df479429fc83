-- Per-key balances of the stock ledger's movements, so that a stock list over years of movements
-- reads one row per stock key instead of every movement (see ../postgres/README.md, Stock ledger,
-- Balances). Each engine keeps them with triggers on the movement tables
-- (../postgres/0103_stock_balances.sql, ../sqlite/0103_stock_balances.sql).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Material movements (Kcgl_CalcKc) per material, size, custom item and warehouse (empty texts for
-- empty ones, as the ledger view groups them): the sums of the quantity, count and value, the
-- number of movements and of those moving a quantity or a count, the greatest warehouse name and
-- the newest inbound and outbound days. A key without movements has no row; opening stock
-- (StockInit) is not in here.
create table Kcgl_StockBalance (
    fstrProductID     varchar(30) not null,
    fstrProductStyle  varchar(50) not null,
    fstrDefine        varchar(50) not null,
    fstrOhID          varchar(50) not null,
    fstrOhName        varchar(100),
    fdblSl            numeric not null,
    fdblJs            numeric not null,
    fdblMoney         numeric not null,
    fintRows          integer not null,
    fintNonZero       integer not null,
    fdatLastIn        timestamp(0),
    fdatLastOut       timestamp(0),
    primary key (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID)
);

-- Finished-goods movements (Kcgl_CalcCPKc) per customer, item, size and custom item, trimmed as
-- the stock list groups them; rows without an item are not counted. The quantity's sum, the
-- number of movements and the newest inbound day.
create table Kcgl_CPStockBalance (
    fstrCustomerID    varchar(50) not null,
    fstrProductID     varchar(50) not null,
    fstrProductStyle  varchar(50) not null,
    fstrDefine        varchar(50) not null,
    fdblSl            numeric not null,
    fintRows          integer not null,
    fdatLastIn        timestamp(0),
    primary key (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine)
);

-- A stock at a past day takes the movements dated after it off the balances: found by day.
create index Kcgl_CalcKc_Day on Kcgl_CalcKc (fdatDate);

create index Kcgl_CalcCPKc_Day on Kcgl_CalcCPKc (fdatDate);

-- Most finished goods leave as they came: the keys still holding stock are few.
create index Kcgl_CPStockBalance_Held on Kcgl_CPStockBalance (fstrCustomerID, fstrProductID) where fdblSl <> 0;

insert into Kcgl_StockBalance (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney,
                               fintRows, fintNonZero, fdatLastIn, fdatLastOut)
select fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, ''), max(fstrOhName),
       sum(coalesce(fdblSl, 0)), sum(coalesce(fdblJs, 0)), sum(coalesce(fdblMoney, 0)), count(*),
       sum(case when coalesce(fdblSl, 0) <> 0 or coalesce(fdblJs, 0) <> 0 then 1 else 0 end),
       max(case when fdblSl > 0 then fdatDate end), max(case when fdblSl < 0 then fdatDate end)
  from Kcgl_CalcKc
 where fstrProductID is not null
 group by fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, '');

insert into Kcgl_CPStockBalance (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
select trim(coalesce(fstrCustomerID, '')), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''),
       coalesce(trim(fstrDefine), ''), sum(coalesce(fdblSl, 0)), count(*), max(case when fdblSl > 0 then fdatDate end)
  from Kcgl_CalcCPKc
 where trim(coalesce(fstrProductID, '')) <> ''
 group by trim(coalesce(fstrCustomerID, '')), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''),
          coalesce(trim(fstrDefine), '');
