-- A new material copied from an existing one: the next code of the category
-- prefix, every column of the source row, and its optional suppliers. Stock rows
-- stay with the source: a new material holds no stock. returnstr gives the new
-- code; return_value 0 on success, 1 when the source is missing, the category
-- has no prefix or its serials are used up.
create or replace function SP_System_CopyProduct(pid varchar, sortid varchar, inout returnstr varchar default null,
                                      out return_value integer) as $$
declare
    p varchar;
    n integer;
    newid varchar;
begin
    returnstr := null;
    return_value := 1;
    if not exists (select 1 from Product where fstrProductID = trim(pid)) then
        return;
    end if;
    select trim(SortDefault) into p from productsort where ProductSortID = trim(sortid);
    if coalesce(p, '') = '' then
        return;
    end if;
    -- Serialise copies of one prefix so that two workstations never draw one code.
    perform pg_advisory_xact_lock(hashtext('product-code:' || p));
    select coalesce(max(cast(substr(fstrProductID, 3) as integer)), 0) + 1 into n
      from Product
     where substr(fstrProductID, 1, 2) = p and length(fstrProductID) = 6
       and translate(substr(fstrProductID, 3), '0123456789', '') = '';
    if n > 9999 then
        return;
    end if;
    newid := p || lpad(cast(n as varchar), 4, '0');
    create temporary table copy_product_row on commit drop as
        select * from Product where fstrProductID = trim(pid);
    update copy_product_row set fstrProductID = newid, fstrParentProduct = trim(sortid),
           fstrparentproductname = (select ProductSortName from productsort where ProductSortID = trim(sortid));
    insert into Product select * from copy_product_row;
    drop table copy_product_row;
    insert into ProductSupply (fstrproductid, fstrSupplyid, fstrSupplyName, fdblProductPrice, fstrStyle, fstr1, fstrLevel)
    select newid, fstrSupplyid, fstrSupplyName, fdblProductPrice, fstrStyle, fstr1, fstrLevel
      from ProductSupply where fstrproductid = trim(pid);
    returnstr := newid;
    return_value := 0;
end
$$ language plpgsql;
