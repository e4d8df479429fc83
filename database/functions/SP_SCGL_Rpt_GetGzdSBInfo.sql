-- The in-house process rows of a ticket: prepress, printing ("印刷") and post-press, with part
-- (up to its first "-"), process, detail, cost quantity and amount, unit, remark and the
-- quantity reported so far.
create or replace function SP_SCGL_Rpt_GetGzdSBInfo(GZD varchar)
    returns table (fstrBjName varchar, fstrGxName varchar, Fstr1 varchar, fdblQty numeric, fdbl1 numeric,
                   fstrUnit varchar, Fstr2 varchar, fdblMoney numeric, fintStage integer, fintOrder integer) as $$
    select r.bj, r.gx, r.detail, r.qty, r.reported, r.unit, r.memo, r.money, r.stage, r.ord
      from (select gzd_base_part(d.fstrBj)::varchar as bj, d.FstrGx::varchar as gx, d.fstr3::varchar as detail,
                   d.fdblCostQty::numeric as qty, coalesce(d.fdblSbQty, 0)::numeric as reported,
                   d.fstrCostUnit::varchar as unit, left(d.Fstrbz, 200)::varchar as memo,
                   d.fdblCostMoney::numeric as money, 1 as stage, d.fintOrder as ord
              from WorkBillDMGx d
             where d.GZD = $1 and coalesce(d.fbitFw, 0) = 0 and coalesce(d.FstrGx, '') <> ''
            union all
            select gzd_base_part(p.fstrBj), '印刷', p.Fstrgy, p.fdblCostQty, coalesce(p.fdblSbQty, 0),
                   p.fstrCostUnit, left(p.Fstrbz, 200), p.fdblCostMoney, 2, p.fintOrder
              from WorkBillPGx p
             where p.GZD = $1 and coalesce(p.fbitFw, 0) = 0
            union all
            select gzd_base_part(g.fstrBj), g.fstrGx, g.fstrStyle, g.fdblCostQty, coalesce(g.fdblSbQty, 0),
                   g.fstrCostUnit, g.FstrMemo, g.fdblCostMoney, 3, g.fintOrder
              from WorkbillGx g
             where g.GZD = $1 and coalesce(g.fbitFw, 0) = 0 and coalesce(g.fstrGx, '') <> '') r
     order by r.bj, r.stage, r.ord;
$$ language sql stable;
