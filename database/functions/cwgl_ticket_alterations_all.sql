-- The open-item alterations (README.md, Ticket profit, Alterations) of every number the altered
-- bills' lines name (job tickets and any other), the same rows as cwgl_ticket_alterations_of gives
-- for a set holding them: the lines of the altered bills read first (few, by index) and joined by
-- hash. A ticket's part depends on its bill alone, so the alterations of a set are these rows of
-- its tickets: the profit joins them to its tickets by hash instead of comparing every line of
-- every altered note with an array of a year's twenty thousand tickets. The planner guesses ten
-- rows for each read set, so the function runs without nested loops.
create or replace function cwgl_ticket_alterations_all(basis varchar)
returns table (GZD varchar, fintID integer, Tz numeric) as $$
    with g as materialized (select a.* from Cwgl_AlterWqLog a where a.fstrSide = '应收' and a.fstrSourceType = basis),
    note_lines as materialized (
        select d.CKD, d.FstrSrcId, d.Fdbl1, d.fstrSrcType
          from OWarehouseDetail d
         where basis = '送货单' and d.CKD = any(array(select g.fstrBillNo from g))),
    note_total as (select l.CKD, sum(coalesce(l.Fdbl1, 0)) as total from note_lines l group by l.CKD),
    inv_lines as materialized (
        select s.ssd, s.fstrSrcId, s.fstrSrcOrder, s.fdblProductMoney
          from SaleBillDetail s
         where basis = '销售发票' and s.ssd = any(array(select g.fstrBillNo from g))),
    inv_total as (select i.ssd, sum(coalesce(i.fdblProductMoney, 0)) as total from inv_lines i group by i.ssd),
    inv_sources as materialized (
        select d.CKD, d.fintOrder, d.FstrSrcId
          from OWarehouseDetail d
         where d.CKD = any(array(select distinct i.fstrSrcId from inv_lines i))
           and upper(trim(coalesce(d.fstrSrcType, ''))) = 'GZD'),
    part as (
        select l.FstrSrcId::varchar as GZD, l.CKD::varchar as bill, '送货单'::varchar as kind,
               sum(coalesce(l.Fdbl1, 0)) / nullif(max(n.total), 0) as ratio
          from note_lines l join note_total n on n.CKD = l.CKD
         where upper(trim(coalesce(l.fstrSrcType, ''))) = 'GZD'
         group by l.FstrSrcId, l.CKD
        union all
        select d.FstrSrcId::varchar, i.ssd::varchar, '销售发票'::varchar,
               sum(coalesce(i.fdblProductMoney, 0)) / nullif(max(v.total), 0)
          from inv_lines i
          join inv_sources d on d.CKD = i.fstrSrcId and trim(i.fstrSrcOrder) = d.fintOrder::text
          join inv_total v on v.ssd = i.ssd
         group by d.FstrSrcId, i.ssd)
    select p.GZD, g.fintID, round((coalesce(g.fdblNew, 0) - coalesce(g.fdblOld, 0)) * coalesce(p.ratio, 0), 2)
      from part p
      join g on g.fstrBillNo = p.bill and g.fstrSourceType = p.kind;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off;
