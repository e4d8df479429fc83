-- The theoretical cost shares of the given job tickets' product lines (see cwgl_ticket_theory),
-- all in one pass.
create or replace function cwgl_ticket_theories(gzds varchar[])
returns table (GZD varchar, fintOrder integer, fstrProductID varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fdblMoney numeric) as $$
    with l as (
        select w.GZD as gzd, d.fintOrder, trim(coalesce(d.fstrProductID, '')) as pid,
               coalesce(trim(d.fstrProductStyle), '') as style, d.fdblProductQuantity, coalesce(w.fdbl1, 0) as cost,
               case when sum(abs(coalesce(d.FdblProductMoney, 0))) over t > 0
                    then abs(coalesce(d.FdblProductMoney, 0)) / sum(abs(coalesce(d.FdblProductMoney, 0))) over t
                    else 1.0 / count(*) over t end as ratio,
               row_number() over (partition by w.GZD order by d.fintOrder) as rk
          from WorkBillMaster w join WorkbillProduct d on d.GZD = w.GZD
         where w.GZD = any($1)
        window t as (partition by w.GZD)),
    s as (select l.*, round(l.cost * l.ratio, 2) as m from l)
    select s.gzd::varchar, s.fintOrder, s.pid::varchar, s.style::varchar, s.fdblProductQuantity,
           s.m + case when s.rk = 1 then s.cost - sum(s.m) over (partition by s.gzd) else 0 end
      from s;
$$ language sql stable;
