-- After a statement on a source: the make dates of the bills its rows touch, by the query of the
-- trigger's argument over the rows before (old_rows) and after (new_rows) it (%1$s the one side,
-- %2$s the other), marked as touched.
create or replace function cwgl_common_fees_touched() returns trigger as $$
declare
    side varchar;
    ds timestamp[];
begin
    foreach side in array case TG_OP when 'INSERT' then array['new_rows'] when 'DELETE' then array['old_rows']
                                     else array['old_rows', 'new_rows'] end loop
        execute format('select array(select distinct x.d::timestamp from (' || TG_ARGV[0] || ') x(d))',
                       side, case side when 'old_rows' then 'new_rows' else 'old_rows' end)
           into ds;
        if cardinality(ds) > 0 then
            perform cwgl_common_fees_mark(ds);
        end if;
    end loop;
    return null;
end
$$ language plpgsql;
