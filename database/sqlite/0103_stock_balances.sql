-- The simple edition keeps the stock ledger's per-key balances with row triggers on the movement
-- tables (see ../postgres/README.md, Stock ledger, Balances), and its stock views read them.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index Kcgl_CalcCPKc_TrimItem on Kcgl_CalcCPKc (trim(fstrProductID));

create trigger Kcgl_CalcKc_BalanceAdd after insert on Kcgl_CalcKc
when new.fstrProductID is not null
begin
    -- A movement added: its figures added to its key's balance (sums kept to 6 decimals, so that
    -- movements that cancel leave 0, not a binary remainder).
    insert into Kcgl_StockBalance (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney,
                                   fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    values (new.fstrProductID, coalesce(new.fstrProductStyle, ''), coalesce(new.fstrDefine, ''), coalesce(new.fstrOhID, ''),
            new.fstrOhName, round(coalesce(new.fdblSl, 0), 6), round(coalesce(new.fdblJs, 0), 6),
            round(coalesce(new.fdblMoney, 0), 6), 1,
            case when coalesce(new.fdblSl, 0) <> 0 or coalesce(new.fdblJs, 0) <> 0 then 1 else 0 end,
            case when new.fdblSl > 0 then new.fdatDate end, case when new.fdblSl < 0 then new.fdatDate end)
    on conflict (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID) do update
       set fstrOhName = max(coalesce(fstrOhName, excluded.fstrOhName), coalesce(excluded.fstrOhName, fstrOhName)),
           fdblSl = round(fdblSl + excluded.fdblSl, 6), fdblJs = round(fdblJs + excluded.fdblJs, 6),
           fdblMoney = round(fdblMoney + excluded.fdblMoney, 6), fintRows = fintRows + 1,
           fintNonZero = fintNonZero + excluded.fintNonZero,
           fdatLastIn = max(coalesce(fdatLastIn, excluded.fdatLastIn), coalesce(excluded.fdatLastIn, fdatLastIn)),
           fdatLastOut = max(coalesce(fdatLastOut, excluded.fdatLastOut), coalesce(excluded.fdatLastOut, fdatLastOut));
end;

create trigger Kcgl_CalcKc_BalanceDrop after delete on Kcgl_CalcKc
when old.fstrProductID is not null
begin
    -- A movement gone: its key's balance worked again from the movements left.
    delete from Kcgl_StockBalance
     where fstrProductID = old.fstrProductID and fstrProductStyle = coalesce(old.fstrProductStyle, '')
       and fstrDefine = coalesce(old.fstrDefine, '') and fstrOhID = coalesce(old.fstrOhID, '');
    insert into Kcgl_StockBalance (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney,
                                   fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    select fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, ''), max(fstrOhName),
           round(sum(coalesce(fdblSl, 0)), 6), round(sum(coalesce(fdblJs, 0)), 6), round(sum(coalesce(fdblMoney, 0)), 6), count(*),
           sum(case when coalesce(fdblSl, 0) <> 0 or coalesce(fdblJs, 0) <> 0 then 1 else 0 end),
           max(case when fdblSl > 0 then fdatDate end), max(case when fdblSl < 0 then fdatDate end)
      from Kcgl_CalcKc
     where fstrProductID = old.fstrProductID and coalesce(fstrProductStyle, '') = coalesce(old.fstrProductStyle, '')
       and coalesce(fstrDefine, '') = coalesce(old.fstrDefine, '') and coalesce(fstrOhID, '') = coalesce(old.fstrOhID, '')
     group by fstrProductID;
end;

create trigger Kcgl_CalcKc_BalanceChange after update on Kcgl_CalcKc
begin
    -- A movement changed: its old and its new key worked again.
    delete from Kcgl_StockBalance
     where (fstrProductID = old.fstrProductID and fstrProductStyle = coalesce(old.fstrProductStyle, '')
            and fstrDefine = coalesce(old.fstrDefine, '') and fstrOhID = coalesce(old.fstrOhID, ''))
        or (fstrProductID = new.fstrProductID and fstrProductStyle = coalesce(new.fstrProductStyle, '')
            and fstrDefine = coalesce(new.fstrDefine, '') and fstrOhID = coalesce(new.fstrOhID, ''));
    insert into Kcgl_StockBalance (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney,
                                   fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    select fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, ''), max(fstrOhName),
           round(sum(coalesce(fdblSl, 0)), 6), round(sum(coalesce(fdblJs, 0)), 6), round(sum(coalesce(fdblMoney, 0)), 6), count(*),
           sum(case when coalesce(fdblSl, 0) <> 0 or coalesce(fdblJs, 0) <> 0 then 1 else 0 end),
           max(case when fdblSl > 0 then fdatDate end), max(case when fdblSl < 0 then fdatDate end)
      from Kcgl_CalcKc
     where (fstrProductID = old.fstrProductID and coalesce(fstrProductStyle, '') = coalesce(old.fstrProductStyle, '')
            and coalesce(fstrDefine, '') = coalesce(old.fstrDefine, '') and coalesce(fstrOhID, '') = coalesce(old.fstrOhID, ''))
        or (fstrProductID = new.fstrProductID and coalesce(fstrProductStyle, '') = coalesce(new.fstrProductStyle, '')
            and coalesce(fstrDefine, '') = coalesce(new.fstrDefine, '') and coalesce(fstrOhID, '') = coalesce(new.fstrOhID, ''))
     group by fstrProductID, coalesce(fstrProductStyle, ''), coalesce(fstrDefine, ''), coalesce(fstrOhID, '');
end;

create trigger Kcgl_CalcCPKc_BalanceAdd after insert on Kcgl_CalcCPKc
when trim(coalesce(new.fstrProductID, '')) <> ''
begin
    insert into Kcgl_CPStockBalance (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    values (trim(coalesce(new.fstrCustomerID, '')), trim(new.fstrProductID), coalesce(trim(new.fstrProductStyle), ''),
            coalesce(trim(new.fstrDefine), ''), round(coalesce(new.fdblSl, 0), 6), 1, case when new.fdblSl > 0 then new.fdatDate end)
    on conflict (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine) do update
       set fdblSl = round(fdblSl + excluded.fdblSl, 6), fintRows = fintRows + 1,
           fdatLastIn = max(coalesce(fdatLastIn, excluded.fdatLastIn), coalesce(excluded.fdatLastIn, fdatLastIn));
end;

create trigger Kcgl_CalcCPKc_BalanceDrop after delete on Kcgl_CalcCPKc
when trim(coalesce(old.fstrProductID, '')) <> ''
begin
    delete from Kcgl_CPStockBalance
     where fstrCustomerID = trim(coalesce(old.fstrCustomerID, '')) and fstrProductID = trim(old.fstrProductID)
       and fstrProductStyle = coalesce(trim(old.fstrProductStyle), '') and fstrDefine = coalesce(trim(old.fstrDefine), '');
    insert into Kcgl_CPStockBalance (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    select trim(coalesce(fstrCustomerID, '')), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''),
           coalesce(trim(fstrDefine), ''), round(sum(coalesce(fdblSl, 0)), 6), count(*), max(case when fdblSl > 0 then fdatDate end)
      from Kcgl_CalcCPKc
     where trim(fstrProductID) = trim(old.fstrProductID) and trim(coalesce(fstrCustomerID, '')) = trim(coalesce(old.fstrCustomerID, ''))
       and coalesce(trim(fstrProductStyle), '') = coalesce(trim(old.fstrProductStyle), '')
       and coalesce(trim(fstrDefine), '') = coalesce(trim(old.fstrDefine), '')
     group by trim(fstrProductID);
end;

create trigger Kcgl_CalcCPKc_BalanceChange after update on Kcgl_CalcCPKc
begin
    delete from Kcgl_CPStockBalance
     where (fstrCustomerID = trim(coalesce(old.fstrCustomerID, '')) and fstrProductID = trim(old.fstrProductID)
            and fstrProductStyle = coalesce(trim(old.fstrProductStyle), '') and fstrDefine = coalesce(trim(old.fstrDefine), ''))
        or (fstrCustomerID = trim(coalesce(new.fstrCustomerID, '')) and fstrProductID = trim(new.fstrProductID)
            and fstrProductStyle = coalesce(trim(new.fstrProductStyle), '') and fstrDefine = coalesce(trim(new.fstrDefine), ''));
    insert into Kcgl_CPStockBalance (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    select trim(coalesce(fstrCustomerID, '')), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''),
           coalesce(trim(fstrDefine), ''), round(sum(coalesce(fdblSl, 0)), 6), count(*), max(case when fdblSl > 0 then fdatDate end)
      from Kcgl_CalcCPKc
     where trim(coalesce(fstrProductID, '')) <> ''
       and ((trim(fstrProductID) = trim(old.fstrProductID) and trim(coalesce(fstrCustomerID, '')) = trim(coalesce(old.fstrCustomerID, ''))
             and coalesce(trim(fstrProductStyle), '') = coalesce(trim(old.fstrProductStyle), '')
             and coalesce(trim(fstrDefine), '') = coalesce(trim(old.fstrDefine), ''))
         or (trim(fstrProductID) = trim(new.fstrProductID) and trim(coalesce(fstrCustomerID, '')) = trim(coalesce(new.fstrCustomerID, ''))
             and coalesce(trim(fstrProductStyle), '') = coalesce(trim(new.fstrProductStyle), '')
             and coalesce(trim(fstrDefine), '') = coalesce(trim(new.fstrDefine), '')))
     group by trim(coalesce(fstrCustomerID, '')), trim(fstrProductID), coalesce(trim(fstrProductStyle), ''),
              coalesce(trim(fstrDefine), '');
end;

-- The stock views of 0060 over the balances and the opening rows: the same rows and figures.
drop view Stor_Mat_View;

create view Stor_Mat_View as
select s.fstrProductID as fstrProductID, p.fstrProductName as fstrProductName,
       s.fstrProductStyle as fstrproductstyle, s.fstrDefine as fstrdefine, s.fstrOhID as fstrOhid,
       s.fstrOhName as fstrOhName, s.fstrBatch as fstrBatch, p.fstrProductUnit as fstrProductUnit,
       p.fstrparentproductname as fstrPPname, p.fstrParentProduct as fstrPPid, s.qmjs as qmjs, s.qmsl as qmsl,
       cast(julianday(date('now', 'localtime')) - julianday(date(s.lastin)) as integer) as fdbl1
  from (select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID, max(v.fstrOhName) as fstrOhName,
               coalesce(max(nullif(v.fstrUnit, '')), '') as fstrBatch, sum(v.js) as qmjs, sum(v.sl) as qmsl,
               max(v.lastin) as lastin
          from (select i.FSTRPRODUCTID as fstrProductID, coalesce(i.fstrproductstyle, '') as fstrProductStyle,
                       coalesce(i.fstr1, '') as fstrDefine, coalesce(i.fstrOhID, '') as fstrOhID, i.fstrohname as fstrOhName,
                       i.fstrBatch as fstrUnit, coalesce(i.fdblQcsl, 0) as sl, coalesce(i.Fdbljs, i.fdblQcsl, 0) as js,
                       coalesce(i.fdatPdDate, '1900-01-01 00:00:00') as lastin
                  from StockInit i
                union all
                select b.fstrProductID, b.fstrProductStyle, b.fstrDefine, b.fstrOhID, b.fstrOhName, null, b.fdblSl, b.fdblJs,
                       b.fdatLastIn
                  from Kcgl_StockBalance b) v
         group by v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID) s
  join Product p on p.fstrProductID = s.fstrProductID
 where s.qmsl > 0 or s.qmjs > 0;

drop view Stor_Product_View;

-- The finished goods: only groups holding stock in a key or an opening row can show, so those are
-- found first (most keys went out as they came in, and every item has an opening row) and then
-- summed whole (cross join: from the few groups into the tables' indexes; the unary + lets the
-- trimmed item meet its index).
create index CpStockInit_TrimItem on CpStockInit (trim(fstrProductID));

create index CpStockInit_Held on CpStockInit (fstrProductID) where coalesce(Fdblqcsl, 0) <> 0;

create view Stor_Product_View as
with g as (
    select h.fstrCustomerID as cu, h.fstrProductID as it, h.fstrProductStyle as st
      from Kcgl_CPStockBalance h where h.fdblSl <> 0
    union
    select trim(coalesce(i.fstrCustomerid, '')), trim(i.fstrProductID), coalesce(trim(i.fstrproductstyle), '')
      from CpStockInit i where coalesce(i.Fdblqcsl, 0) <> 0 and trim(coalesce(i.fstrProductID, '')) <> ''
)
select s.customer as fstrCustomerID, coalesce(c.fstrCustomerName, '') as fstrCustomerName,
       s.item as fstrproductid, coalesce(p.fstrCpName, s.name, '') as fstrproductNAME,
       s.style as fstrproductstyle, coalesce(p.fstrCpUnit, s.unit, '') as fstrProductUnit, s.qmjs as qmjs,
       cast(julianday(date('now', 'localtime')) - julianday(date(s.lastin)) as integer) as fdbl1
  from (select u.customer, u.item, u.style, max(u.name) as name, max(u.unit) as unit, sum(u.qty) as qmjs,
               max(u.lastin) as lastin
          from (select g.cu as customer, g.it as item, g.st as style, coalesce(i.Fdblqcsl, 0) as qty,
                       i.fstrproductname as name, i.fstrProductunit as unit,
                       case when coalesce(i.Fdblqcsl, 0) > 0 then coalesce(i.fdatPdDate, '1900-01-01 00:00:00') end as lastin
                  from g
                  cross join CpStockInit i on trim(i.fstrProductID) = +g.it and trim(coalesce(i.fstrCustomerid, '')) = g.cu
                                    and coalesce(trim(i.fstrproductstyle), '') = g.st
                union all
                select b.fstrCustomerID, b.fstrProductID, b.fstrProductStyle, b.fdblSl, null, null, b.fdatLastIn
                  from g
                  cross join Kcgl_CPStockBalance b on b.fstrCustomerID = g.cu and b.fstrProductID = g.it and b.fstrProductStyle = g.st) u
         group by u.customer, u.item, u.style) s
  left join Customer c on c.fstrCustomerID = s.customer
  left join Base_CpName p on p.fstrCpid = s.item
 where s.qmjs <> 0;
