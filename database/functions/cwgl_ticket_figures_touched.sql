-- After a statement on a source: the numbers its rows name, by the query of the trigger's first
-- argument over the rows before (old_rows) and after (new_rows) it (%1$s the one side, %2$s the
-- other), marked as touched; a second argument marks every number, ticket or not.
create or replace function cwgl_ticket_figures_touched() returns trigger as $$
declare
    side varchar;
    gzds varchar[];
begin
    foreach side in array case TG_OP when 'INSERT' then array['new_rows'] when 'DELETE' then array['old_rows']
                                     else array['old_rows', 'new_rows'] end loop
        execute format('select array(select distinct x.k::varchar from (' || TG_ARGV[0] || ') x(k))',
                       side, case side when 'old_rows' then 'new_rows' else 'old_rows' end)
           into gzds;
        perform cwgl_ticket_figures_mark(gzds, TG_NARGS > 1);
    end loop;
    return null;
end
$$ language plpgsql;
