-- Adds a supplier to a material or, when it is there already, changes its price.
-- A new supplier takes the next level.
create or replace function SP_Product_AddSubSupply(PRODUCTID varchar, SUPPLYID varchar, SUPPLYNAME varchar, MATPRICE numeric,
                                        out return_value integer) as $$
begin
    insert into ProductSupply (fstrproductid, fstrSupplyid, fstrSupplyName, fdblProductPrice, fstrLevel)
    values (PRODUCTID, SUPPLYID, SUPPLYNAME, MATPRICE,
            cast((select count(*) + 1 from ProductSupply s where s.fstrproductid = SP_Product_AddSubSupply.PRODUCTID)
                 as varchar))
    on conflict (fstrproductid, fstrSupplyid)
    do update set fdblProductPrice = excluded.fdblProductPrice, fstrSupplyName = excluded.fstrSupplyName;
    return_value := 0;
end
$$ language plpgsql;
