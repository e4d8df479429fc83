-- The optional suppliers of a material, in the order of their level.
create or replace function SP_Product_GetSupply(PRODUCTID varchar) returns setof ProductSupply as $$
    select * from ProductSupply where fstrproductid = PRODUCTID order by fstrLevel, fintID;
$$ language sql stable;
