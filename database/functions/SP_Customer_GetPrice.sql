-- The customer contract price of an item for a quantity on a day: the newest price valid on
-- that day whose minimum quantity the order reaches (the highest such minimum); null when the
-- customer has none.
create or replace function SP_Customer_GetPrice(CUSTOMERID varchar, productid varchar, makeDate timestamp,
                                     Qty numeric, inout sPrice numeric default 0) as $$
begin
    select c.fdblPrice into sPrice
      from Sale_CustomerPrice c
     where c.fstrCustomerID = CUSTOMERID and c.fstrProductID = productid
       and (c.fdatStart is null or c.fdatStart < cast(coalesce(makeDate, localtimestamp) as date) + 1)
       and coalesce(c.fdblMinQty, 0) <= coalesce(Qty, 0)
     order by c.fdatStart desc nulls last, coalesce(c.fdblMinQty, 0) desc, c.fintID desc
     limit 1;
end
$$ language plpgsql stable;
