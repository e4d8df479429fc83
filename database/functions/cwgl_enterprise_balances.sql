-- The receivable ("ysk") or payable ("yfk") balance of every customer or supplier together at the
-- end of each month of both years: each posting is summed into the first month whose
-- end lies after it, and a month's balance is what the months up to it took. The payables sum
-- the stored postings of the basis (Cwgl_YfkPosting, the rows of cwgl_yfk_rows) from one index;
-- each side's statement is planned only when that side is asked for (the receivables' postings
-- view alone took a cold session a third of a second to plan).
create or replace function cwgl_enterprise_balances(side varchar, kjqj varchar)
returns table (back integer, ID varchar, v numeric) as $$
declare
    his timestamp[] := array(select m.hi from cwgl_enterprise_month_ends(kjqj) m order by m.k);
    last timestamp := his[cardinality(his)];
    sums numeric[] := array_fill(0::numeric, array[cardinality(his)]);
    b record;
begin
    if side = 'yfk' then
        for b in
            select width_bucket(p.fdatMakeDate, his) + 1 as k, sum(p.fdblAmount) as a
              from Cwgl_YfkPosting p
             where p.fstrBasis = case when trim(coalesce(cwgl_payment_basis(), '')) = '采购发票' then '采购发票' else '采购入库' end
               and p.fdatMakeDate < last
             group by 1
        loop
            sums[b.k] := b.a;
        end loop;
    elsif side = 'ysk' then
        for b in
            with t as (select cwgl_receipt_basis() as basis)
            select width_bucket(v.fdatMakedate, his) + 1 as k, sum(v.fdblSigned) as a
              from cwgl_calcysk v, t
             where coalesce(v.fbitIscheck, 0) <> 0 and coalesce(v.fstrBasis, '') in ('', t.basis) and v.fdatMakedate < last
             group by 1
        loop
            sums[b.k] := b.a;
        end loop;
    end if;
    return query
    select m.back, m.ID,
           case when m.lo > localtimestamp then 0
                else round((select sum(s.a) from unnest(sums[1:m.k]) s(a)), 2) end
      from cwgl_enterprise_month_ends(kjqj) m
     order by m.back, m.ID;
end
$$ language plpgsql stable set jit = off;
