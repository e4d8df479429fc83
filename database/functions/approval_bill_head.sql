-- The header row of bill p_djh of table p_master (its key the table's primary key) as jsonb, its
-- column names in lower case; null when there is no such table or bill. The approval messages
-- show the bill's date and party from it.
create or replace function approval_bill_head(p_master varchar, p_djh varchar) returns jsonb as $$
declare
    mt regclass;
    key name;
    head jsonb;
begin
    select t.tbl, t.key into mt, key from approval_bill_table(p_master) t;
    if mt is null then
        return null;
    end if;
    execute format('select to_jsonb(m) from %s m where %I = $1', mt, key) into head using p_djh;
    return head;
end
$$ language plpgsql stable;
