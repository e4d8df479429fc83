-- After a statement on a source: the tickets its first argument's query names over the rows before
-- (old_rows) or after (new_rows) it (%1$s, %2$s) worked again.
create or replace function scgl_dispatch_tickets_touched() returns trigger as $$
declare
    gzds varchar[];
begin
    execute format('select array(select distinct x.g::varchar from (' || TG_ARGV[0] || ') x(g) where x.g is not null)',
                   case TG_OP when 'DELETE' then 'old_rows' else 'new_rows' end,
                   case TG_OP when 'INSERT' then 'new_rows' else 'old_rows' end)
       into gzds;
    perform scgl_dispatch_tickets_work(gzds);
    return null;
end
$$ language plpgsql;
