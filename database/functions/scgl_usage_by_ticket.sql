-- Usage per job ticket made in [startDate, endDate + 1 day) and material (with its size): the
-- ticket's material need against what audited requisitions issued ("生产领料"), returned and
-- supplemented ("生产补料", whose money is the loss and whose reasons are listed), in counts.
create or replace function scgl_usage_by_ticket(startDate date, endDate date)
returns table (GZD varchar, fstrMatID varchar, fstrMatName varchar, FSTRBJ varchar, fstrProductStyle varchar,
               fdblMatQty5 numeric, fstr5 varchar, fdblLl numeric, fdblTl numeric, fdblBl numeric,
               fdblProductMoney numeric, fstrmemo varchar, fdblMoney numeric) as $$
    with t as (select w.GZD from WorkBillMaster w
                where w.fdatMakeDate >= startDate and w.fdatMakeDate < endDate + 1),
    need as (select d.GZD as gzd, trim(d.fstrProductID) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
                    max(d.fstrProductName) as pname, string_agg(distinct nullif(trim(d.Fstr2), ''), ',') as part,
                    max(d.fstrproductUnit) as unit, sum(coalesce(d.fdblProductQuantity, 0)) as qty
               from WorkBillDetail d join t on t.GZD = d.GZD
              where trim(coalesce(d.fstrProductID, '')) <> ''
              group by 1, 2, 3),
    used as (select u.GZD as gzd, u.fstrProductID as pid, u.fstrProductStyle as style, max(u.fstrProductName) as pname,
                    string_agg(distinct nullif(u.fstrPart, ''), ',') as part, max(nullif(u.fstr5, '')) as unit,
                    sum(case when u.fintReturn = 0 and u.fstrKind = '生产领料' then u.fdblCount else 0 end) as ll,
                    sum(case when u.fintReturn <> 0 then -u.fdblCount else 0 end) as tl,
                    sum(case when u.fintReturn = 0 and u.fstrKind = '生产补料' then u.fdblCount else 0 end) as bl,
                    sum(case when u.fintReturn = 0 and u.fstrKind = '生产补料' then u.fdblMoney else 0 end) as loss,
                    string_agg(distinct case when u.fintReturn = 0 and u.fstrKind = '生产补料'
                                             then nullif(u.fstrReason, '') end, ',') as reason,
                    sum(u.fdblMoney) as money
               from Scgl_UsageLine_View u join t on t.GZD = u.GZD
              group by 1, 2, 3)
    select coalesce(n.gzd, u.gzd)::varchar, coalesce(n.pid, u.pid)::varchar, coalesce(n.pname, u.pname)::varchar,
           coalesce(n.part, u.part, '')::varchar, coalesce(n.style, u.style)::varchar, coalesce(n.qty, 0)::numeric,
           coalesce(u.unit, n.unit, '')::varchar, coalesce(u.ll, 0)::numeric, coalesce(u.tl, 0)::numeric,
           coalesce(u.bl, 0)::numeric, round(coalesce(u.loss, 0), 2)::numeric, coalesce(u.reason, '')::varchar,
           round(coalesce(u.money, 0), 2)::numeric
      from need n
      full join used u on u.gzd = n.gzd and u.pid = n.pid and u.style = n.style
     order by 1, 2, 5;
$$ language sql stable set jit = off;
alter function scgl_usage_by_ticket(date, date) set max_parallel_workers_per_gather = 0;
