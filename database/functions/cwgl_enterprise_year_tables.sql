-- Profit page: Enterprise_Ratio (kjqj's year) and Enterprise_Ratio1 (the year before), ID, Ratio;
-- sales page: Enterprise_Sale, Enterprise_Sale1 (ID, Sale).
create or replace function cwgl_enterprise_year_tables(kind varchar, kjqj varchar) returns void as $$
declare
    b record;
begin
    for y in 0..1 loop
        select array_agg(m.ID order by m.ID) as ids, array_agg(m.v order by m.ID) as vals into b
          from (select p.ID, p.v from cwgl_enterprise_profit(kjqj, y) p where kind = 'ratio'
                union all
                select s.ID, s.v from cwgl_enterprise_sales(kjqj, y) s where kind = 'sale') m;
        perform cwgl_enterprise_table('enterprise_' || kind || case y when 0 then '' else '1' end, kind, b.ids, b.vals);
    end loop;
end
$$ language plpgsql set jit = off;
