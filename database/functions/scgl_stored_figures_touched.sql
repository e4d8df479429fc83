-- After a statement on a source: the keys of the trigger's first argument (the kind) that the
-- query of its second argument names over the rows before (old_rows) or after (new_rows) it (%1$s),
-- marked as touched.
create or replace function scgl_stored_figures_touched() returns trigger as $$
declare
    side varchar;
    keys varchar[];
begin
    foreach side in array case TG_OP when 'INSERT' then array['new_rows'] when 'DELETE' then array['old_rows']
                                     else array['old_rows', 'new_rows'] end loop
        execute format('select array(select distinct x.k::varchar from (' || TG_ARGV[1] || ') x(k) where x.k is not null)', side)
           into keys;
        perform scgl_stored_figures_mark(TG_ARGV[0], keys);
    end loop;
    return null;
end
$$ language plpgsql;
