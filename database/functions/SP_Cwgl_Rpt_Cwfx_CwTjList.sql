-- Today's money figures: each open-item set summed in one pass for its open and its due total, so
-- only the amount and the settlement date of each item are worked (not every column of every open
-- item, read twice).
create or replace function SP_Cwgl_Rpt_Cwfx_CwTjList()
returns table (sName varchar, sMoney numeric) as $$
    with ar as (
        select sum(a.fdblwq) as open, sum(a.fdblwq) filter (where a.fdatjsDate < current_date + 1) as due
          from cwgl_ar_open_items(cwgl_receipt_basis(), '', current_date) a),
    ap as (
        select sum(o.fdblwq) as open, sum(o.fdblwq) filter (where o.fdatjsDate < current_date + 1) as due
          from cwgl_yfk_open_items(cwgl_payment_basis()) o
         where o.fdatMakeDate < current_date + 1),
    k as (
        select 1 as pos, '应收帐款' as name, (select ar.open from ar) as money
        union all
        select 2, '到期应收', (select ar.due from ar)
        union all
        select 3, '应付帐款', (select ap.open from ap)
        union all
        select 4, '到期应付', (select ap.due from ap)
        union all
        select 5, '存货核算', (select sum(s.qmje) from SP_Final_Rpt_MatStorListCheck('', '', '', current_date::timestamp) s))
    select k.name::varchar, round(coalesce(k.money, 0), 2) from k order by k.pos;
$$ language sql stable set jit = off;
