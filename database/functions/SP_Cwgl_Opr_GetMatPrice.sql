-- The material price: the price of its newest audited purchase receipt, else its purchase
-- price; null when it has neither.
create or replace function SP_Cwgl_Opr_GetMatPrice(ProductID varchar, inout sprice numeric default null) as $$
begin
    sprice := (select m.fdblPrice from Kcgl_CalcKc m
                where m.fstrProductID = SP_Cwgl_Opr_GetMatPrice.ProductID and m.fstrBillType = 'RKD'
                  and m.fdblSl > 0 and m.fdblPrice is not null
                order by m.fdatDate desc, m.fintID desc limit 1);
    if sprice is null then
        sprice := (select p.fstrProductInPrice from Product p where p.fstrProductID = SP_Cwgl_Opr_GetMatPrice.ProductID);
    end if;
end
$$ language plpgsql stable;
