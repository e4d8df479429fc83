-- The progress of each process name of one ticket: the reported quantity of its rows over their
-- cost quantity as a whole percent (rounded down, so a process shows 100 only when it is
-- reported in full); empty when the cost quantity is 0. Prepress, printing ("印刷") and
-- post-press, in that order.
create or replace function SP_SCGL_RPT_GzScheduleGx(gzdno varchar)
    returns table (FstrGx varchar, FSTRSTATUS varchar, fdblQty numeric, fdbl1 numeric) as $$
    with rows as (
        select 1 as kind, r.fintOrder as ord, r.FstrGx as gx, r.fdblCostQty as qty, r.fdblSbQty as done
          from WorkBillDMGx r where r.GZD = trim($1) and coalesce(r.FstrGx, '') <> ''
        union all
        select 2, r.fintOrder, '印刷', r.fdblCostQty, r.fdblSbQty
          from WorkBillPGx r where r.GZD = trim($1)
        union all
        select 3, r.fintOrder, r.fstrGx, r.fdblCostQty, r.fdblSbQty
          from WorkbillGx r where r.GZD = trim($1) and coalesce(r.fstrGx, '') <> ''
    ), per as (
        select gx, min(kind) as kind, min(ord) as ord, coalesce(sum(qty), 0) as qty, coalesce(sum(done), 0) as done
          from rows group by gx
    )
    select gx::varchar,
           case when qty = 0 then ''::varchar else floor(done * 100 / qty)::bigint::varchar end,
           qty::numeric, done::numeric
      from per
     order by kind, ord, gx
$$ language sql stable;
