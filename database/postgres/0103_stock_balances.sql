-- The stock ledger's per-key balances kept by the movements' own writes, and the stock lists read
-- from them (see README.md, Stock ledger, Balances). The figures are the ones 0013, 0060 and 0065
-- define; only the way to them changes. The lists run without jit: their estimates over the
-- movements are high, and compiling cost more than the list.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The finished-goods balances are matched on trimmed texts when a movement goes.
create index Kcgl_CalcCPKc_TrimItem on Kcgl_CalcCPKc (trim(fstrProductID));

-- A stock key of either balance table, in its column order.
create type kcgl_stock_key as (k1 varchar, k2 varchar, k3 varchar, k4 varchar);

-- Every write to a key's balance first takes a transaction lock on the key (in a fixed order, so
-- two audits meeting on keys wait for each other instead of deadlocking). A key the table does not
-- hold yet has no row to lock, and a balance worked again from the movements must see every
-- movement of the key committed meanwhile: the lock is held to commit, so the next writer of the
-- key starts after it and reads it.
create function kcgl_stock_keys_lock(tag integer, keys kcgl_stock_key[]) returns void as $$
declare
    h bigint;
begin
    for h in select distinct hashtextextended(k.k1 || chr(1) || k.k2 || chr(1) || k.k3 || chr(1) || k.k4, tag)
               from unnest(keys) k order by 1 loop
        perform pg_advisory_xact_lock(h);
    end loop;
end
$$ language plpgsql;

-- Movements added: their sums added to their keys' balances in one statement.
create function kcgl_stock_balance_add() returns trigger as $$
begin
    perform kcgl_stock_keys_lock(1, array(
        select distinct row(n.fstrProductID, coalesce(n.fstrProductStyle, ''), coalesce(n.fstrDefine, ''),
                            coalesce(n.fstrOhID, ''))::kcgl_stock_key
          from new_rows n where n.fstrProductID is not null));
    insert into Kcgl_StockBalance as b (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs,
                                        fdblMoney, fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    select n.fstrProductID, coalesce(n.fstrProductStyle, ''), coalesce(n.fstrDefine, ''), coalesce(n.fstrOhID, ''),
           max(n.fstrOhName), sum(coalesce(n.fdblSl, 0)), sum(coalesce(n.fdblJs, 0)), sum(coalesce(n.fdblMoney, 0)), count(*),
           count(*) filter (where coalesce(n.fdblSl, 0) <> 0 or coalesce(n.fdblJs, 0) <> 0),
           max(n.fdatDate) filter (where n.fdblSl > 0), max(n.fdatDate) filter (where n.fdblSl < 0)
      from new_rows n
     where n.fstrProductID is not null
     group by 1, 2, 3, 4
     order by 1, 2, 3, 4
    on conflict (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID) do update
       set fstrOhName = greatest(b.fstrOhName, excluded.fstrOhName), fdblSl = b.fdblSl + excluded.fdblSl,
           fdblJs = b.fdblJs + excluded.fdblJs, fdblMoney = b.fdblMoney + excluded.fdblMoney,
           fintRows = b.fintRows + excluded.fintRows, fintNonZero = b.fintNonZero + excluded.fintNonZero,
           fdatLastIn = greatest(b.fdatLastIn, excluded.fdatLastIn), fdatLastOut = greatest(b.fdatLastOut, excluded.fdatLastOut);
    return null;
end
$$ language plpgsql;

-- The balances of some keys worked again from their movements (after movements went or changed:
-- a greatest name or day may have gone with them). The keys are locked first, so the sums read
-- after see every movement committed meanwhile.
create function kcgl_stock_balance_redo(keys kcgl_stock_key[]) returns void as $$
begin
    perform kcgl_stock_keys_lock(1, keys);
    delete from Kcgl_StockBalance b using unnest(keys) k
     where b.fstrProductID = k.k1 and b.fstrProductStyle = k.k2 and b.fstrDefine = k.k3 and b.fstrOhID = k.k4;
    insert into Kcgl_StockBalance (fstrProductID, fstrProductStyle, fstrDefine, fstrOhID, fstrOhName, fdblSl, fdblJs, fdblMoney,
                                   fintRows, fintNonZero, fdatLastIn, fdatLastOut)
    select k.k1, k.k2, k.k3, k.k4, max(m.fstrOhName), sum(coalesce(m.fdblSl, 0)), sum(coalesce(m.fdblJs, 0)),
           sum(coalesce(m.fdblMoney, 0)), count(*),
           count(*) filter (where coalesce(m.fdblSl, 0) <> 0 or coalesce(m.fdblJs, 0) <> 0),
           max(m.fdatDate) filter (where m.fdblSl > 0), max(m.fdatDate) filter (where m.fdblSl < 0)
      from (select distinct * from unnest(keys)) k
      join Kcgl_CalcKc m on m.fstrProductID = k.k1 and coalesce(m.fstrProductStyle, '') = k.k2
                        and coalesce(m.fstrDefine, '') = k.k3 and coalesce(m.fstrOhID, '') = k.k4
     group by k.k1, k.k2, k.k3, k.k4;
end
$$ language plpgsql;

create function kcgl_stock_balance_rework() returns trigger as $$
begin
    if TG_OP = 'DELETE' then
        perform kcgl_stock_balance_redo(array(
            select distinct row(o.fstrProductID, coalesce(o.fstrProductStyle, ''), coalesce(o.fstrDefine, ''),
                                coalesce(o.fstrOhID, ''))::kcgl_stock_key
              from old_rows o where o.fstrProductID is not null));
    else
        perform kcgl_stock_balance_redo(array(
            select distinct row(r.fstrProductID, coalesce(r.fstrProductStyle, ''), coalesce(r.fstrDefine, ''),
                                coalesce(r.fstrOhID, ''))::kcgl_stock_key
              from (select * from old_rows union all select * from new_rows) r where r.fstrProductID is not null));
    end if;
    return null;
end
$$ language plpgsql;

create trigger Kcgl_CalcKc_BalanceAdd after insert on Kcgl_CalcKc
    referencing new table as new_rows for each statement execute function kcgl_stock_balance_add();

create trigger Kcgl_CalcKc_BalanceDrop after delete on Kcgl_CalcKc
    referencing old table as old_rows for each statement execute function kcgl_stock_balance_rework();

create trigger Kcgl_CalcKc_BalanceChange after update on Kcgl_CalcKc
    referencing old table as old_rows new table as new_rows for each statement execute function kcgl_stock_balance_rework();

-- The same for the finished goods.
create function kcgl_cpstock_balance_add() returns trigger as $$
begin
    perform kcgl_stock_keys_lock(2, array(
        select distinct row(trim(coalesce(n.fstrCustomerID, '')), trim(n.fstrProductID), coalesce(trim(n.fstrProductStyle), ''),
                            coalesce(trim(n.fstrDefine), ''))::kcgl_stock_key
          from new_rows n where trim(coalesce(n.fstrProductID, '')) <> ''));
    insert into Kcgl_CPStockBalance as b (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    select trim(coalesce(n.fstrCustomerID, '')), trim(n.fstrProductID), coalesce(trim(n.fstrProductStyle), ''),
           coalesce(trim(n.fstrDefine), ''), sum(coalesce(n.fdblSl, 0)), count(*), max(n.fdatDate) filter (where n.fdblSl > 0)
      from new_rows n
     where trim(coalesce(n.fstrProductID, '')) <> ''
     group by 1, 2, 3, 4
     order by 1, 2, 3, 4
    on conflict (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine) do update
       set fdblSl = b.fdblSl + excluded.fdblSl, fintRows = b.fintRows + excluded.fintRows,
           fdatLastIn = greatest(b.fdatLastIn, excluded.fdatLastIn);
    return null;
end
$$ language plpgsql;

create function kcgl_cpstock_balance_redo(keys kcgl_stock_key[]) returns void as $$
begin
    perform kcgl_stock_keys_lock(2, keys);
    delete from Kcgl_CPStockBalance b using unnest(keys) k
     where b.fstrCustomerID = k.k1 and b.fstrProductID = k.k2 and b.fstrProductStyle = k.k3 and b.fstrDefine = k.k4;
    insert into Kcgl_CPStockBalance (fstrCustomerID, fstrProductID, fstrProductStyle, fstrDefine, fdblSl, fintRows, fdatLastIn)
    select k.k1, k.k2, k.k3, k.k4, sum(coalesce(m.fdblSl, 0)), count(*), max(m.fdatDate) filter (where m.fdblSl > 0)
      from (select distinct * from unnest(keys)) k
      join Kcgl_CalcCPKc m on trim(m.fstrProductID) = k.k2 and trim(coalesce(m.fstrCustomerID, '')) = k.k1
                          and coalesce(trim(m.fstrProductStyle), '') = k.k3 and coalesce(trim(m.fstrDefine), '') = k.k4
     group by k.k1, k.k2, k.k3, k.k4;
end
$$ language plpgsql;

create function kcgl_cpstock_balance_rework() returns trigger as $$
begin
    if TG_OP = 'DELETE' then
        perform kcgl_cpstock_balance_redo(array(
            select distinct row(trim(coalesce(o.fstrCustomerID, '')), trim(o.fstrProductID), coalesce(trim(o.fstrProductStyle), ''),
                                coalesce(trim(o.fstrDefine), ''))::kcgl_stock_key
              from old_rows o where trim(coalesce(o.fstrProductID, '')) <> ''));
    else
        perform kcgl_cpstock_balance_redo(array(
            select distinct row(trim(coalesce(r.fstrCustomerID, '')), trim(r.fstrProductID), coalesce(trim(r.fstrProductStyle), ''),
                                coalesce(trim(r.fstrDefine), ''))::kcgl_stock_key
              from (select * from old_rows union all select * from new_rows) r where trim(coalesce(r.fstrProductID, '')) <> ''));
    end if;
    return null;
end
$$ language plpgsql;

create trigger Kcgl_CalcCPKc_BalanceAdd after insert on Kcgl_CalcCPKc
    referencing new table as new_rows for each statement execute function kcgl_cpstock_balance_add();

create trigger Kcgl_CalcCPKc_BalanceDrop after delete on Kcgl_CalcCPKc
    referencing old table as old_rows for each statement execute function kcgl_cpstock_balance_rework();

create trigger Kcgl_CalcCPKc_BalanceChange after update on Kcgl_CalcCPKc
    referencing old table as old_rows new table as new_rows for each statement execute function kcgl_cpstock_balance_rework();

-- The stock rows at the end of a day (the figures of Kcgl_StockAt, with the newest outbound day
-- of each row's movements): a key without movements after that day is its balance plus its
-- opening rows; a key with movements after it is summed from its movements up to the day. A day
-- so far back that many movements come after it is summed over the ledger as before.
create function kcgl_stock_rows(p_date timestamp, p_pid varchar default null)
returns table (fstrProductID varchar, fstrProductStyle varchar, fstrDefine varchar, fstrOhID varchar,
               fstrOhName varchar, fstrUnit varchar, fdblSl numeric, fdblJs numeric, fdblMoney numeric,
               fdatLastOut timestamp) as $$
declare
    nextday date := cast(coalesce(p_date, localtimestamp) as date) + 1;
begin
    if (select count(*) from (select 1 from Kcgl_CalcKc k
                                where k.fdatDate >= nextday and (p_pid is null or k.fstrProductID = p_pid) limit 2000) x) < 2000 then
        return query
    with later as materialized (
        select distinct k.fstrProductID as p, coalesce(k.fstrProductStyle, '') as s, coalesce(k.fstrDefine, '') as d,
               coalesce(k.fstrOhID, '') as o
          from Kcgl_CalcKc k
         where k.fdatDate >= nextday and k.fstrProductID is not null
           and (p_pid is null or k.fstrProductID = p_pid)
    ), init as (
        select i.FSTRPRODUCTID as p, coalesce(i.fstrproductstyle, '') as s, coalesce(i.fstr1, '') as d,
               coalesce(i.fstrOhID, '') as o, max(i.fstrohname) as oh, max(i.fstrBatch) as unit,
               sum(coalesce(i.fdblQcsl, 0)) as sl, sum(coalesce(i.Fdbljs, i.fdblQcsl, 0)) as js,
               sum(coalesce(i.fdblQcje, 0)) as money
          from StockInit i
         where coalesce(i.fdatPdDate, '1900-01-01 00:00:00') < nextday and i.FSTRPRODUCTID is not null
           and (p_pid is null or i.FSTRPRODUCTID = p_pid)
         group by 1, 2, 3, 4
    ), moved as (
        select b.fstrProductID as p, b.fstrProductStyle as s, b.fstrDefine as d, b.fstrOhID as o, b.fstrOhName as oh,
               b.fdblSl as sl, b.fdblJs as js, b.fdblMoney as money, b.fdatLastOut as lastout
          from Kcgl_StockBalance b
         where (p_pid is null or b.fstrProductID = p_pid)
           and not exists (select 1 from later l
                            where l.p = b.fstrProductID and l.s = b.fstrProductStyle and l.d = b.fstrDefine and l.o = b.fstrOhID)
        union all
        -- (offset 0 keeps the look-up per key, through the material's index)
        select l.p, l.s, l.d, l.o, max(m.fstrOhName), sum(m.sl), sum(m.js), sum(m.money), max(m.lastout)
          from later l
         cross join lateral (
               select k.fstrOhName, coalesce(k.fdblSl, 0) as sl, coalesce(k.fdblJs, 0) as js, coalesce(k.fdblMoney, 0) as money,
                      case when k.fdblSl < 0 then k.fdatDate end as lastout
                 from Kcgl_CalcKc k
                where k.fstrProductID = l.p and coalesce(k.fstrProductStyle, '') = l.s and coalesce(k.fstrDefine, '') = l.d
                  and coalesce(k.fstrOhID, '') = l.o and k.fdatDate < nextday
               offset 0) m
         group by l.p, l.s, l.d, l.o
    ), nameless as (
        select coalesce(i.fstrproductstyle, '') as s, coalesce(i.fstr1, '') as d, coalesce(i.fstrOhID, '') as o,
               i.fstrohname as oh, i.fstrBatch as unit, coalesce(i.fdblQcsl, 0) as sl, coalesce(i.Fdbljs, i.fdblQcsl, 0) as js,
               coalesce(i.fdblQcje, 0) as money, cast(null as timestamp) as lastout
          from StockInit i
         where i.FSTRPRODUCTID is null and p_pid is null and coalesce(i.fdatPdDate, '1900-01-01 00:00:00') < nextday
        union all
        select coalesce(k.fstrProductStyle, ''), coalesce(k.fstrDefine, ''), coalesce(k.fstrOhID, ''), k.fstrOhName, null,
               coalesce(k.fdblSl, 0), coalesce(k.fdblJs, 0), coalesce(k.fdblMoney, 0), case when k.fdblSl < 0 then k.fdatDate end
          from Kcgl_CalcKc k
         where k.fstrProductID is null and p_pid is null and k.fdatDate < nextday
    )
    -- A key's balance and its opening rows side by side (greatest, like max, passes over nulls).
    select coalesce(m.p, i.p)::varchar, coalesce(m.s, i.s)::varchar, coalesce(m.d, i.d)::varchar,
           coalesce(m.o, i.o)::varchar, greatest(m.oh, i.oh)::varchar, i.unit::varchar,
           coalesce(m.sl, 0) + coalesce(i.sl, 0), coalesce(m.js, 0) + coalesce(i.js, 0),
           coalesce(m.money, 0) + coalesce(i.money, 0), m.lastout
      from moved m
      full join init i on i.p = m.p and i.s = m.s and i.d = m.d and i.o = m.o
    union all
    -- Movements and opening rows without a material, as one row per size, custom item and warehouse.
    select null::varchar, n.s::varchar, n.d::varchar, n.o::varchar, max(n.oh)::varchar, max(n.unit)::varchar, sum(n.sl),
           sum(n.js), sum(n.money), max(n.lastout)
      from nameless n
     group by n.s, n.d, n.o;
    else
        return query
        select v.fstrProductID::varchar, v.fstrProductStyle::varchar, v.fstrDefine::varchar, v.fstrOhID::varchar,
               max(v.fstrOhName)::varchar, max(v.fstrUnit)::varchar, sum(v.fdblSl), sum(v.fdblJs), sum(v.fdblMoney),
               max(case when coalesce(v.fstrBillType, '') <> 'QC' and v.fdblSl < 0 then v.fdatDate end)
          from Kcgl_StockLedger_View v
         where v.fdatDate < nextday and (p_pid is null or v.fstrProductID = p_pid)
         group by v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fstrOhID;
    end if;
end
$$ language plpgsql stable set jit = off;

create or replace function Kcgl_StockAt(p_date timestamp, p_pid varchar default null)
returns table (fstrProductID varchar, fstrProductStyle varchar, fstrDefine varchar, fstrOhID varchar,
               fstrOhName varchar, fstrUnit varchar, fdblSl numeric, fdblJs numeric, fdblMoney numeric) as $$
    select s.fstrProductID, s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName, s.fstrUnit, s.fdblSl, s.fdblJs,
           s.fdblMoney
      from kcgl_stock_rows(p_date, p_pid) s
$$ language sql stable;

-- The material stock list (as 0060): FDBL1 from each row's newest outbound day up to ENDDATE.
create or replace function SP_Stor_Rpt_MatStorList(ipid varchar default '', ipsortid varchar default '',
                                                   ickid varchar default '', ENDDATE timestamp default null)
returns table (fstrproductid varchar, fstrproductname text, fstrproductstyle varchar, fstrdefine varchar,
               fstrOhid varchar, fstrOhName varchar, fstrunit text, qmjs numeric, qmsl numeric,
               fstrProductUnit text, fstrPPname text, FDBL1 integer) as $$
    select s.fstrProductID, p.fstrProductName::text, s.fstrProductStyle, s.fstrDefine, s.fstrOhID, s.fstrOhName,
           coalesce(nullif(s.fstrUnit, ''), p.fstrProductUnit)::text, s.fdblJs, s.fdblSl, p.fstrProductUnit::text,
           p.fstrparentproductname::text, cast(coalesce(ENDDATE, localtimestamp) as date) - cast(s.fdatLastOut as date)
      from kcgl_stock_rows(ENDDATE, nullif(ipid, '')) s
      join Product p on p.fstrProductID = s.fstrProductID
     where (coalesce(ipsortid, '') = '' or p.fstrParentProduct like ipsortid || '%')
       and (coalesce(ickid, '') = '' or s.fstrOhID = ickid)
       and (s.fdblSl > 0 or s.fdblJs > 0)
     order by s.fstrProductID, s.fstrProductStyle, s.fstrDefine, s.fstrOhID
$$ language sql stable set jit = off;

-- The in/out/balance report (as 0065). The opening stock is the balances less the movements dated
-- from the opening's cut on (the start, or the day after the end when that comes first), plus the
-- opening rows before the cut; the period's movements are read by day.
create or replace function SP_Kcgl_Rpt_CKZ(STARTDATE timestamp, ENDDATE timestamp, IPID varchar default '',
                                            PType varchar default '')
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               fstrshowunit text, fstrdefine varchar, qcjs numeric, qcsl numeric, rkdjs numeric, rkd numeric,
               riwjs numeric, riw numeric, lldjs numeric, lld numeric, tldjs numeric, tld numeric,
               qmjs numeric, qmsl numeric) as $$
    with c as (
        select cast(STARTDATE as date) as s, cast(ENDDATE as date) + 1 as e,
               case when STARTDATE is not null then least(cast(STARTDATE as date), cast(ENDDATE as date) + 1) end as qcut,
               case when coalesce(IPID, '') <> '' then trim(IPID) end as pid
    ), led as (
        select b.fstrProductID as p, b.fstrProductStyle as st, b.fstrDefine as de, b.fdblSl as sl, b.fdblJs as js,
               b.fintNonZero as nz, cast(null as varchar) as unit, 'QC' as kind
          from Kcgl_StockBalance b, c
         where c.qcut is not null and c.e is not null and (c.pid is null or b.fstrProductID = c.pid)
        union all
        select k.fstrProductID, coalesce(k.fstrProductStyle, ''), coalesce(k.fstrDefine, ''), -coalesce(k.fdblSl, 0),
               -coalesce(k.fdblJs, 0), case when coalesce(k.fdblSl, 0) <> 0 or coalesce(k.fdblJs, 0) <> 0 then -1 else 0 end,
               null, 'QC'
          from Kcgl_CalcKc k, c
         where k.fdatDate >= c.qcut and c.e is not null and k.fstrProductID is not null and (c.pid is null or k.fstrProductID = c.pid)
        union all
        select i.FSTRPRODUCTID, coalesce(i.fstrproductstyle, ''), coalesce(i.fstr1, ''), coalesce(i.fdblQcsl, 0),
               coalesce(i.Fdbljs, i.fdblQcsl, 0),
               case when coalesce(i.fdblQcsl, 0) <> 0 or coalesce(i.Fdbljs, i.fdblQcsl, 0) <> 0 then 1 else 0 end, i.fstrBatch,
               case when coalesce(i.fdatPdDate, '1900-01-01 00:00:00') < c.qcut then 'QC' else 'OTHER' end
          from StockInit i, c
         where coalesce(i.fdatPdDate, '1900-01-01 00:00:00') < c.e and (c.pid is null or i.FSTRPRODUCTID = c.pid)
        union all
        select k.fstrProductID, coalesce(k.fstrProductStyle, ''), coalesce(k.fstrDefine, ''), coalesce(k.fdblSl, 0),
               coalesce(k.fdblJs, 0), 0, null,
               case when k.fstrBillType = 'LLD' then
                        case when coalesce(r.fbitRedOrBlue, 0) <> 0 then 'TLD' else 'LLD' end
                    when k.fstrBillType in ('RKD', 'RIW') then k.fstrBillType
                    else 'OTHER' end
          from Kcgl_CalcKc k
          cross join c
          left join DrawMatMaster r on k.fstrBillType = 'LLD' and r.LLD = k.fstrBillNo
         where k.fdatDate < c.e and (c.qcut is null or k.fdatDate >= c.qcut) and k.fstrProductID is not null
           and (c.pid is null or k.fstrProductID = c.pid)
    )
    select l.p::varchar, max(p.fstrProductName)::text, l.st::varchar, max(p.fstrProductUnit)::text,
           coalesce(max(nullif(l.unit, '')), max(p.fstrProductUnit))::text, l.de::varchar,
           sum(case when kind = 'QC' then l.js else 0 end), sum(case when kind = 'QC' then l.sl else 0 end),
           sum(case when kind = 'RKD' then l.js else 0 end), sum(case when kind = 'RKD' then l.sl else 0 end),
           -sum(case when kind = 'RIW' then l.js else 0 end), -sum(case when kind = 'RIW' then l.sl else 0 end),
           -sum(case when kind = 'LLD' then l.js else 0 end), -sum(case when kind = 'LLD' then l.sl else 0 end),
           sum(case when kind = 'TLD' then l.js else 0 end), sum(case when kind = 'TLD' then l.sl else 0 end),
           sum(l.js), sum(l.sl)
      from led l join Product p on p.fstrProductID = l.p
     where coalesce(PType, '') = '' or p.fstrParentProduct like PType || '%'
     group by l.p, l.st, l.de
    having sum(case when kind = 'QC' then l.nz else 0 end) <> 0 or bool_or(kind <> 'QC')
     order by 1, 3, 6
$$ language sql stable set jit = off;

-- The finished-goods stock at the end of a day (as 0060) from the balances: a key with movements
-- after the day summed from its movements up to it (a balance of 0 adds nothing to a row: only
-- the keys holding stock are read). The names are joined to the summed rows (customers and items
-- by their keys).
create or replace function SP_Kcgl_Rpt_CPKcfintList(ENDDATE timestamp default null, CIDS varchar default '',
                                                    CPID varchar default '')
returns table (fstrCustomerName varchar, fstrcustomerid varchar, fstrproductid varchar, fstrproductNAME varchar,
               fstrproductstyle varchar, fstrdefine varchar, qmsl numeric, fstrProductUnit varchar,
               fstrunit varchar) as $$
declare
    nextday date := cast(coalesce(ENDDATE, localtimestamp) as date) + 1;
    cid varchar := case when coalesce(CIDS, '') <> '' then trim(CIDS) end;
    item varchar := case when coalesce(CPID, '') <> '' then trim(CPID) end;
begin
    return query
    with later as materialized (
        select distinct trim(coalesce(k.fstrCustomerID, '')) as cu, trim(k.fstrProductID) as it,
               coalesce(trim(k.fstrProductStyle), '') as st, coalesce(trim(k.fstrDefine), '') as de
          from Kcgl_CalcCPKc k
         where k.fdatDate >= nextday and trim(coalesce(k.fstrProductID, '')) <> ''
    ), s as (
        select trim(coalesce(i.fstrCustomerid, '')) as customer, trim(i.fstrProductID) as it,
               coalesce(trim(i.fstrproductstyle), '') as style, coalesce(trim(i.fstrdefine), '') as def,
               coalesce(i.Fdblqcsl, 0) as qty, i.fstrproductname as name, i.fstrProductunit as unit
          from CpStockInit i
         where trim(coalesce(i.fstrProductID, '')) <> '' and (i.fdatPdDate is null or i.fdatPdDate < nextday)
        union all
        select b.fstrCustomerID, b.fstrProductID, b.fstrProductStyle, b.fstrDefine, b.fdblSl, null, null
          from Kcgl_CPStockBalance b
         where b.fdblSl <> 0 and (cid is null or b.fstrCustomerID = cid) and (item is null or b.fstrProductID = item)
           and not exists (select 1 from later l
                            where l.cu = b.fstrCustomerID and l.it = b.fstrProductID and l.st = b.fstrProductStyle
                              and l.de = b.fstrDefine)
        union all
        select l.cu, l.it, l.st, l.de, m.qty, null, null
          from later l
         cross join lateral (
               select coalesce(k.fdblSl, 0) as qty from Kcgl_CalcCPKc k
                where trim(k.fstrProductID) = l.it and trim(coalesce(k.fstrCustomerID, '')) = l.cu
                  and coalesce(trim(k.fstrProductStyle), '') = l.st and coalesce(trim(k.fstrDefine), '') = l.de
                  and k.fdatDate < nextday
               offset 0) m
    ), g as (
        select s.customer, s.it, s.style, s.def, sum(s.qty) as qty, max(s.name) as name, max(s.unit) as unit
          from s
         where (cid is null or s.customer = cid) and (item is null or s.it = item)
         group by s.customer, s.it, s.style, s.def
        having sum(s.qty) <> 0
    )
    select coalesce(cu.fstrCustomerName, '')::varchar, g.customer::varchar, g.it::varchar,
           coalesce(p.fstrCpName, g.name, '')::varchar, g.style::varchar, g.def::varchar, g.qty::numeric,
           coalesce(p.fstrCpUnit, g.unit, '')::varchar, coalesce(p.fstrCpUnit, g.unit, '')::varchar
      from g
      left join Customer cu on cu.fstrCustomerID = g.customer
      left join Base_CpName p on p.fstrCpid = g.it
     order by 2, 3, 5, 6;
end
$$ language plpgsql stable set jit = off;
