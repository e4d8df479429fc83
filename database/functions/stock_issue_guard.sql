-- Refuses, by raising [STOCK_ISSUED], the un-audit of a bill that brought a material into stock
-- (a receipt, a material return) once a requisition audited after it has issued that material:
-- the issue was valued at the cost price this bill's stock made (the moving average over all the
-- material's sizes and warehouses), so taking the bill away now would leave the stock that is
-- left with the value of what was issued at a price that no longer holds (below nothing, at
-- worst). The latest such requisition is named; it is un-audited first, as a later count is.
create or replace function stock_issue_guard(p_type varchar, p_djh varchar) returns void as $$
declare
    issued varchar;
begin
    select x.fstrBillNo into issued
      from Kcgl_CalcKc x
      join DrawMatMaster r on r.LLD = x.fstrBillNo and coalesce(r.fbitRedOrBlue, 0) = 0
     where x.fstrBillType = 'LLD'
       and x.fstrProductID in (select k.fstrProductID from Kcgl_CalcKc k
                                where k.fstrBillType = p_type and k.fstrBillNo = p_djh and coalesce(k.fdblSl, 0) > 0)
       and x.fintID > (select min(k.fintID) from Kcgl_CalcKc k
                        where k.fstrBillType = p_type and k.fstrBillNo = p_djh and coalesce(k.fdblSl, 0) > 0)
       and x.fstrBillNo <> p_djh
     order by x.fintID desc
     limit 1;
    if issued is not null then
        raise exception '[STOCK_ISSUED] 物料已领用,不能消审,请先消审领料单：%', trim(issued);
    end if;
end
$$ language plpgsql;
