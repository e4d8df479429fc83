-- The stock rows at the end of a day (the figures of Kcgl_StockAt, with the newest outbound day
-- of each row's movements): a key without movements after that day is its balance plus its
-- opening rows; a key with movements after it is summed from its movements up to the day. A day
-- so far back that many movements come after it is summed over the ledger as before.
create or replace function kcgl_stock_rows(p_date timestamp, p_pid varchar default null)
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
