-- Creates the four statement triggers (named table || tag || event) of each source table
-- tabs[i] (source srcs[i], key keyexprs[i]) that keep the items of refresh, first dropping any
-- of those names there are.
create or replace function cwgl_open_items_triggers(refresh varchar, tag varchar, tabs varchar[], srcs varchar[],
                                                    keyexprs varchar[]) returns void as $$
declare
    i integer;
    e record;
begin
    for i in 1 .. coalesce(array_length(tabs, 1), 0)
    loop
        for e in
            select * from (values
                ('Ins', 'insert', 'referencing new table as new_rows'),
                ('Upd', 'update', 'referencing old table as old_rows new table as new_rows'),
                ('Del', 'delete', 'referencing old table as old_rows'),
                ('Trunc', 'truncate', '')) as x(suffix, event, transition)
        loop
            execute format('drop trigger if exists %s on %s', tabs[i] || tag || e.suffix, tabs[i]);
            execute format('create trigger %s after %s on %s %s for each statement '
                           'execute function cwgl_open_items_touched(%L, %L, %L)',
                           tabs[i] || tag || e.suffix, e.event, tabs[i], e.transition, refresh, srcs[i], keyexprs[i]);
        end loop;
    end loop;
end
$$ language plpgsql;
