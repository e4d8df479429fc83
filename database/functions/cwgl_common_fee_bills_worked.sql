-- The common fee bills made in [s, e) (README.md, Ticket profit, Common fees). The lines of the
-- requisitions and outsourcing receipts of the range are read together, and the tickets they name
-- are looked up once as a set.
create or replace function cwgl_common_fee_bills_worked(s timestamp, e timestamp)
returns table (DJH varchar, FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar,
               fdatmakedate timestamp) as $$
    with req as materialized (
        select l.LLD, l.fstrManualID, l.fstrMemo, l.fstrMakePerson, l.fdatMakedate
          from DrawMatMaster l where l.fdatMakedate >= s and l.fdatMakedate < e),
    req_lines as materialized (
        select d.LLD, d.fintOrder, trim(coalesce(d.fstr1, '')) as GZD
          from DrawMatDetail d where d.LLD = any(array(select r.LLD from req r))),
    req_named as (
        select w.GZD from WorkBillMaster w where w.GZD = any(array(select distinct x.GZD from req_lines x))),
    req_common as materialized (
        select x.LLD, x.fintOrder from req_lines x where not exists (select 1 from req_named n where n.GZD = x.GZD)),
    req_value as (
        select c.LLD, sum(k.fdblMoney) as v
          from req_common c
          join Kcgl_CalcKc k on k.fstrBillType = 'LLD' and k.fstrBillNo = c.LLD and k.fintOrder = c.fintOrder
         where k.fstrBillNo = any(array(select distinct c.LLD from req_common c))
         group by c.LLD),
    outs as materialized (
        select i.RKD, i.fstrMemo, i.fstrMakePerson, i.fdatMakeDate
          from IWarehouseMaster i
         where coalesce(i.fbitIsCheck, 0) <> 0 and trim(coalesce(i.fstr4, '')) <> '采购入库'
           and i.fdatMakeDate >= s and i.fdatMakeDate < e),
    out_lines as materialized (
        select d.RKD, trim(coalesce(d.fstrProductID, '')) as GZD,
               coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0) as v
          from IWarehouseDetail d where d.RKD = any(array(select o.RKD from outs o))),
    out_named as (
        select w.GZD from WorkBillMaster w where w.GZD = any(array(select distinct x.GZD from out_lines x))),
    out_value as (
        select x.RKD, sum(x.v) as v
          from out_lines x where not exists (select 1 from out_named n where n.GZD = x.GZD)
         group by x.RKD)
    select m.CFD::varchar, coalesce(nullif(trim(m.fstrfyname), ''), '费用')::varchar, round(coalesce(m.fdbl9, 0), 2),
           m.fstrMemo::varchar, m.fstrMakePerson::varchar, m.fdatMakeDate::timestamp
      from Cggl_CgglFareMaster m
     where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(m.fstr1, '')) <> ''
       and m.fdatMakeDate >= s and m.fdatMakeDate < e
    union all
    select r.LLD::varchar, coalesce(nullif(trim(r.fstrManualID), ''), '生产领料')::varchar, round(-v.v, 2),
           r.fstrMemo::varchar, r.fstrMakePerson::varchar, r.fdatMakedate::timestamp
      from req r join req_value v on v.LLD = r.LLD
    union all
    select o.RKD::varchar, '发外加工'::varchar, round(v.v, 2), o.fstrMemo::varchar, o.fstrMakePerson::varchar,
           o.fdatMakeDate::timestamp
      from outs o join out_value v on v.RKD = o.RKD;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;
