-- Every write to a key's balance first takes a transaction lock on the key (in a fixed order, so
-- two audits meeting on keys wait for each other instead of deadlocking). A key the table does not
-- hold yet has no row to lock, and a balance worked again from the movements must see every
-- movement of the key committed meanwhile: the lock is held to commit, so the next writer of the
-- key starts after it and reads it.
create or replace function kcgl_stock_keys_lock(tag integer, keys kcgl_stock_key[]) returns void as $$
declare
    h bigint;
begin
    for h in select distinct hashtextextended(k.k1 || chr(1) || k.k2 || chr(1) || k.k3 || chr(1) || k.k4, tag)
               from unnest(keys) k order by 1 loop
        perform pg_advisory_xact_lock(h);
    end loop;
end
$$ language plpgsql;
