-- The cost price of a material (moving average): once it has an audited purchase receipt, the
-- value of its stock divided by the quantity, over every size and warehouse (issues are valued
-- at this price when audited, so the average moves with receipts only); when the stock is not
-- above 0, the newest receipt's cost of a unit of stock: its line's money without tax over the
-- quantity it brought in, the basis every receipt's money enters the stock at (its price with
-- tax, per purchase unit, would take out more than came in). Without receipts, its purchase
-- price. KCQTY, the quantity to be issued, does not change an average price.
create or replace function SP_Final_Opr_GetMatCostPrice(matID varchar, KCQTY numeric default 0,
                                             inout Price numeric default null) as $$
declare
    v_sl numeric;
    v_money numeric;
begin
    if exists (select 1 from Kcgl_CalcKc m
                where m.fstrProductID = matID and m.fstrBillType = 'RKD' and m.fdblSl > 0) then
        select sum(v.fdblSl), sum(v.fdblMoney) into v_sl, v_money
          from Kcgl_StockLedger_View v where v.fstrProductID = matID;
        if coalesce(v_sl, 0) > 0 then
            Price := round(v_money / v_sl, 6);
        else
            Price := (select round(case when coalesce(d.fdbl4, 0) > 0
                                        then (coalesce(d.fdblProductMoney, 0) - coalesce(d.fdblslRMBMoney, 0)) / d.fdbl4
                                        else coalesce(m.fdblMoney, 0) / m.fdblSl end, 6)
                        from Kcgl_CalcKc m
                        left join IWarehouseDetail d on d.RKD = m.fstrBillNo and d.fintOrder = m.fintOrder
                       where m.fstrProductID = matID and m.fstrBillType = 'RKD' and m.fdblSl > 0
                       order by m.fdatDate desc, m.fintID desc limit 1);
        end if;
    else
        Price := (select p.fstrProductInPrice from Product p where p.fstrProductID = matID);
    end if;
end
$$ language plpgsql stable;
