-- How far the prices of bill p_djh deviate from reference prices, in percent of the reference:
-- the largest deviation of any line either way (10 means some line lies 10 percent above or
-- below its reference), 0 when no line has a reference. The reference of a line is the price of
-- the same item on the newest other audited bill of the reference tables (p_ref_*), of the same
-- customer when p_same_customer. Names are the program own, never a user input.
create or replace function approval_recent_deviation(p_detail varchar, p_master varchar, p_key varchar, p_product varchar,
                                          p_price varchar, p_ref_detail varchar, p_ref_master varchar,
                                          p_ref_key varchar, p_ref_product varchar, p_ref_price varchar,
                                          p_same_customer boolean, p_djh varchar) returns numeric as $$
declare
    dev numeric;
begin
    execute format(
        'select max(abs(r.price - r.ref) / abs(r.ref) * 100) from ('
        || ' select d.%4$I as price,'
        || '  (select p.%10$I from %6$I p join %7$I pm on pm.%8$I = p.%8$I'
        || '    where p.%9$I = d.%5$I and pm.%8$I <> d.%3$I and coalesce(pm.fbitIsCheck, 0) <> 0'
        || case when p_same_customer then ' and pm.fstrCustomerID = m.fstrCustomerID' else '' end
        || '    order by pm.fdatMakeDate desc, pm.%8$I desc limit 1) as ref'
        || ' from %1$I d join %2$I m on m.%3$I = d.%3$I'
        || ' where d.%3$I = $1 and trim(coalesce(d.%5$I, %11$L)) <> %11$L) r'
        || ' where r.ref is not null and r.ref <> 0',
        lower(p_detail), lower(p_master), lower(p_key), lower(p_price), lower(p_product), lower(p_ref_detail),
        lower(p_ref_master), lower(p_ref_key), lower(p_ref_product), lower(p_ref_price), '')
        into dev using p_djh;
    return round(coalesce(dev, 0), 4);
end
$$ language plpgsql stable;
