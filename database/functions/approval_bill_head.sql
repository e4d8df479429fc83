-- The header row of bill p_djh of table p_master (its key the table's primary key) as jsonb, its
-- column names in lower case; null when there is no such table or bill. The approval messages
-- show the bill's date and party from it.
create or replace function approval_bill_head(p_master varchar, p_djh varchar) returns jsonb as $$
declare
    mt regclass;
    key name;
    head jsonb;
begin
    if p_master is null or p_master !~ '^[A-Za-z0-9_]+$' then
        return null;
    end if;
    mt := to_regclass(lower(p_master));
    if mt is null then
        return null;
    end if;
    select a.attname into key
      from pg_index i join pg_attribute a on a.attrelid = i.indrelid and a.attnum = i.indkey[0]
     where i.indrelid = mt and i.indisprimary;
    if key is null then
        return null;
    end if;
    execute format('select to_jsonb(m) from %s m where %I = $1', mt, key) into head using p_djh;
    return head;
end
$$ language plpgsql stable;
