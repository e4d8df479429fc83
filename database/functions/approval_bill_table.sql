-- The header table p_master of a bill (a plain name of the program's tables) and its key, the
-- table's primary key column; both null when there is no such table or it has no primary key.
-- The approval functions read a bill's header and lines through it.
create or replace function approval_bill_table(p_master varchar, out tbl regclass, out key name) as $$
begin
    if p_master is null or p_master !~ '^[A-Za-z0-9_]+$' then
        return;
    end if;
    tbl := to_regclass(lower(p_master));
    if tbl is null then
        return;
    end if;
    select a.attname into key
      from pg_index i join pg_attribute a on a.attrelid = i.indrelid and a.attnum = i.indkey[0]
     where i.indrelid = tbl and i.indisprimary;
    if key is null then
        tbl := null;
    end if;
end
$$ language plpgsql stable;
