-- Locks the header row of bill p_djh of table p_master (a plain name of the program's tables)
-- to the end of the transaction, as a save of the bill and its audit lock it. The approval steps
-- that go on to audit the bill take this lock before the bill's requests and reply rows, in the
-- order a save takes them (the header, then the requests, then their reply rows), so the two wait
-- for each other instead of deadlocking. Nothing when the table is unknown or the bill is gone.
create or replace function approval_lock_bill(p_master varchar, p_djh varchar) returns void as $$
declare
    mt regclass;
    key name;
begin
    select t.tbl, t.key into mt, key from approval_bill_table(p_master) t;
    if mt is null then
        return;
    end if;
    execute format('select 1 from %s where %I = $1 for update', mt, key) using p_djh;
end
$$ language plpgsql;
