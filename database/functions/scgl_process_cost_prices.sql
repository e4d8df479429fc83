-- The cost prices of the processes of the given job tickets: per ticket, part (the part label up
-- to its first "-") and process, Σ cost money ÷ Σ cost quantity of the ticket's prepress and
-- post-press rows of that process and of its printing rows (as "印刷"); 0 without cost quantity.
-- One pass over the tickets' rows in place of three look-ups per ticket, part and process.
create or replace function scgl_process_cost_prices(gzds varchar[])
returns table (GZD varchar, fstrPart varchar, fstrProcess varchar, fdblPrice numeric) as $$
    select r.gzd::varchar, r.part::varchar, r.process::varchar, coalesce(sum(r.money) / nullif(sum(r.qty), 0), 0)
      from (select d.GZD as gzd, gzd_base_part(d.fstrBj) as part, d.FstrGx as process, d.fdblCostQty as qty,
                   d.fdblCostMoney as money
              from WorkBillDMGx d where d.GZD = any($1)
            union all
            select p.GZD, gzd_base_part(p.fstrBj), '印刷', p.fdblCostQty, p.fdblCostMoney
              from WorkBillPGx p where p.GZD = any($1)
            union all
            select g.GZD, gzd_base_part(g.fstrBj), g.fstrGx, g.fdblCostQty, g.fdblCostMoney
              from WorkbillGx g where g.GZD = any($1)) r
     group by 1, 2, 3;
$$ language sql stable;
