-- The supplier price of a material: the first optional-supplier row of the pair, and when it
-- has no price (or there is none) the material purchase price.
create or replace function SP_Supply_GetPrice(SupplyID varchar, productid varchar, inout Price numeric default null) as $$
begin
    Price := (select ps.fdblProductPrice from ProductSupply ps
               where ps.fstrproductid = SP_Supply_GetPrice.productid and ps.fstrSupplyid = SP_Supply_GetPrice.SupplyID
               order by ps.fintID limit 1);
    if coalesce(Price, 0) = 0 then
        Price := (select p.fstrProductInPrice from Product p where p.fstrProductID = SP_Supply_GetPrice.productid);
    end if;
end
$$ language plpgsql stable;
