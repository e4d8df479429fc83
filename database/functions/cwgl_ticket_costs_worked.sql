-- The cost figures of a set of job tickets, one row per distinct number: sales without tax less
-- returns (money), material (cl), outsourcing (fw), staff payments (staff), and the sheet and
-- corrugated areas of the parts (a2, a3); a ticket without any row of a source reads null there.
create or replace function cwgl_ticket_costs_worked(gzds varchar[])
returns table (GZD varchar, money numeric, cl numeric, fw numeric, staff numeric, a2 numeric, a3 numeric) as $$
    with tickets as (select distinct u.g as GZD from unnest(gzds) as u(g)),
    -- The lines of each note and ticket summed in the one pass over the lines; the few returned
    -- lines are taken off afterwards (joined by note and ticket, so only lines of the set count).
    sales as materialized (
        select d.CKD, d.FstrSrcId as GZD, sum(coalesce(d.Fdbl1, 0) - coalesce(d.fdbl3, 0)) as v
          from OWarehouseDetail d
         where d.FstrSrcId = any(gzds) and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD'
         group by 1, 2),
    notes as materialized (
        select m.CKD from OWarehouseMaster m
         where m.CKD = any(array(select distinct x.CKD from sales x)) and coalesce(m.fbitIsCheck, 0) <> 0),
    return_lines as materialized (
        select rd.ROW, rd.fstrSrcId as CKD, rd.fstrSrcIdOrder as line,
               coalesce(rd.fdblWBMoney, 0) - coalesce(rd.fdblslRMBMoney, 0) as v
          from ReOWarehouseDetail rd where rd.fstrSrcId = any(array(select n.CKD from notes n))),
    returned as materialized (
        select x.CKD, x.line, sum(x.v) as v
          from return_lines x join ReOWarehouseMaster rm on rm.ROW = x.ROW
         where rm.ROW = any(array(select distinct x.ROW from return_lines x)) and coalesce(rm.fbitIsCheck, 0) <> 0
         group by 1, 2),
    returned_sales as (
        select d.CKD, d.FstrSrcId as GZD, sum(r.v) as v
          from returned r join OWarehouseDetail d on d.CKD = r.CKD and d.fintOrder = r.line
         where d.CKD = any(array(select distinct r.CKD from returned r))
           and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD'
         group by 1, 2),
    money as (
        select x.GZD, sum(x.v - coalesce(r.v, 0)) as v
          from sales x
          join notes n on n.CKD = x.CKD
          left join returned_sales r on r.CKD = x.CKD and r.GZD = x.GZD
         group by x.GZD),
    issues as materialized (select d.LLD, d.fintOrder, d.fstr1 as GZD from DrawMatDetail d where d.fstr1 = any(gzds)),
    cl as (
        select i.GZD, -sum(k.fdblMoney) as v
          from issues i
          join Kcgl_CalcKc k on k.fstrBillType = 'LLD' and k.fstrBillNo = i.LLD and k.fintOrder = i.fintOrder
         where k.fstrBillNo = any(array(select distinct i.LLD from issues i))
         group by i.GZD),
    outs as materialized (
        select d.RKD, d.fstrProductID as GZD, coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0) as v
          from IWarehouseDetail d where d.fstrProductID = any(gzds)),
    fw as (
        select o.GZD, sum(o.v) as v
          from outs o join IWarehouseMaster i on i.RKD = o.RKD
         where i.RKD = any(array(select distinct o.RKD from outs o))
           and coalesce(i.fbitIsCheck, 0) <> 0 and trim(coalesce(i.fstr4, '')) <> '采购入库'
         group by o.GZD),
    staff as (
        select p.fstrFKD as GZD, sum(coalesce(p.fdblBillMoney, 0)) as v
          from StockSettleMaster p
         where p.fstrFKD = any(gzds) and coalesce(p.fbitIsCheck, 0) <> 0
         group by 1),
    area as (
        select g.GZD, sum(coalesce(g.fdbl2, 0)) as a2, sum(coalesce(g.fdbl3, 0)) as a3
          from WorkBillControlGx g where g.GZD = any(gzds)
         group by 1)
    select t.GZD::varchar, m.v, c.v, f.v, s.v, a.a2, a.a3
      from tickets t
      left join money m on m.GZD = t.GZD
      left join cl c on c.GZD = t.GZD
      left join fw f on f.GZD = t.GZD
      left join staff s on s.GZD = t.GZD
      left join area a on a.GZD = t.GZD;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;
