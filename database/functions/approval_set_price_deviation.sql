-- The largest deviation of the lines of purchase bill p_djh (detail table p_detail, key p_key)
-- from the set purchase price of their material (Product.fstrProductInPrice); a material
-- without a set price deviates from nothing. Names are those of the program, never user input.
create or replace function approval_set_price_deviation(p_detail varchar, p_key varchar, p_djh varchar) returns numeric as $$
declare
    dev numeric;
begin
    execute format('select max(approval_pct(d.fdblProductPrice, (select p.fstrProductInPrice from Product p '
                   || 'where p.fstrProductID = trim(d.fstrProductID)))) from %I d where d.%I = $1',
                   lower(p_detail), lower(p_key))
        into dev using p_djh;
    return round(coalesce(dev, 0), 4);
end
$$ language plpgsql stable;
