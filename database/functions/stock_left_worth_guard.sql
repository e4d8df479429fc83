-- Refuses, by raising [STOCK_LATER], the un-audit of a bill that brought a material into stock
-- when what would be left of that material without it holds pieces worth less than nothing while
-- it holds none now: a later bill took its movement in against the stock this one made (a return
-- booked at its own price over a stock this bill had lifted from below nothing), and would have
-- been valued otherwise without it. The latest later bill moving the material is named; it is
-- un-audited first, as a later count is.
create or replace function stock_left_worth_guard(p_type varchar, p_djh varchar) returns void as $$
declare
    later varchar;
begin
    select trim(x.fstrBillNo) into later
      from (select k.fstrProductID as p, min(k.fintID) as first_id,
                   sum(coalesce(k.fdblSl, 0)) as q, sum(coalesce(k.fdblMoney, 0)) as v
              from Kcgl_CalcKc k
             where k.fstrBillType = p_type and k.fstrBillNo = p_djh
             group by k.fstrProductID
            having sum(coalesce(k.fdblSl, 0)) > 0) b
      cross join lateral (select coalesce(sum(s.fdblSl), 0) as q, coalesce(sum(s.fdblMoney), 0) as v
                            from Kcgl_StockLedger_View s where s.fstrProductID = b.p) h
      cross join lateral (select c.fstrBillNo from Kcgl_CalcKc c
                           where c.fstrProductID = b.p and c.fintID > b.first_id
                             and not (c.fstrBillType = p_type and c.fstrBillNo = p_djh)
                           order by c.fintID desc limit 1) x
     where not (h.q >= -0.00005 and h.v < -0.005)
       and h.q - b.q >= -0.00005 and h.v - b.v < -0.005
     limit 1;
    if later is not null then
        raise exception '[STOCK_LATER] 物料库存已被后续单据使用,不能消审,请先消审单据：%', later;
    end if;
end
$$ language plpgsql;
