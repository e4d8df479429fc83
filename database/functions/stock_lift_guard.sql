-- Refuses, by raising [STOCK_LIFTED], the un-audit of a stock bill whose movements a later
-- receipt or material return took in when it lifted the material from below nothing: that bill
-- booked the shortfall's value away against the stock these movements made (kcgl_inbound_money),
-- so taking them away now would leave the stock off what the pieces held cost. A lifting line is
-- one whose movement's value is not its line's money. It is un-audited first, as a later count is.
create or replace function stock_lift_guard(p_type varchar, p_djh varchar) returns void as $$
declare
    lifted varchar;
begin
    select trim(x.fstrBillNo) into lifted
      from Kcgl_CalcKc x
      left join IWarehouseDetail r on x.fstrBillType = 'RKD' and r.RKD = x.fstrBillNo and r.fintOrder = x.fintOrder
      left join DrawMatDetail l on x.fstrBillType = 'LLD' and l.LLD = x.fstrBillNo and l.fintOrder = x.fintOrder
     where x.fstrBillType in ('RKD', 'LLD') and coalesce(x.fdblSl, 0) > 0 and x.fstrBillNo <> p_djh
       and x.fstrProductID in (select k.fstrProductID from Kcgl_CalcKc k where k.fstrBillType = p_type and k.fstrBillNo = p_djh)
       and x.fintID > (select min(k.fintID) from Kcgl_CalcKc k where k.fstrBillType = p_type and k.fstrBillNo = p_djh)
       and abs(coalesce(x.fdblMoney, 0) - case when x.fstrBillType = 'RKD'
                                              then coalesce(r.fdblProductMoney, 0) - coalesce(r.fdblslRMBMoney, 0)
                                              else abs(coalesce(l.fdblProductMoney, 0)) end) > 0.005
     order by x.fintID desc
     limit 1;
    if lifted is not null then
        raise exception '[STOCK_LIFTED] 物料已入库补足负库存,不能消审,请先消审单据：%', lifted;
    end if;
end
$$ language plpgsql;
