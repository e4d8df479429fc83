-- The theoretical cost per line (README.md, Ticket profit, SP_Cwgl_Rpt_Lrfx1) of a set of job
-- tickets: WorkBillMaster.fdbl1 shared over the product lines of each ticket by their money (equally
-- when they have none), each share rounded to cents with the rest on the first line of the ticket.
create or replace function cwgl_ticket_theory_lines(gzds varchar[])
returns table (GZD varchar, fintOrder integer, fstrProductID varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fdblMoney numeric) as $$
    with l as (
        select w.GZD, d.fintOrder, trim(coalesce(d.fstrProductID, '')) as pid, coalesce(trim(d.fstrProductStyle), '') as style,
               d.fdblProductQuantity, coalesce(w.fdbl1, 0) as cost,
               case when sum(abs(coalesce(d.FdblProductMoney, 0))) over (partition by w.GZD) > 0
                    then abs(coalesce(d.FdblProductMoney, 0)) / sum(abs(coalesce(d.FdblProductMoney, 0))) over (partition by w.GZD)
                    else 1.0 / count(*) over (partition by w.GZD) end as ratio,
               row_number() over (partition by w.GZD order by d.fintOrder) as rk
          from WorkBillMaster w join WorkbillProduct d on d.GZD = w.GZD
         where w.GZD = any(gzds) and d.GZD = any(gzds)),
    s as (select l.*, round(l.cost * l.ratio, 2) as m from l)
    select s.GZD::varchar, s.fintOrder, s.pid::varchar, s.style::varchar, s.fdblProductQuantity,
           s.m + case when s.rk = 1 then s.cost - sum(s.m) over (partition by s.GZD) else 0 end
      from s;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;
