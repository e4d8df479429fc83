-- A chart table of the session: created when missing, emptied, filled with the rows given.
create or replace function cwgl_enterprise_table(tbl varchar, col varchar, ids varchar[], vals numeric[]) returns void as $$
begin
    -- The names come from the four functions below, never from a caller.
    if tbl not in ('enterprise_ratio', 'enterprise_ratio1', 'enterprise_sale', 'enterprise_sale1', 'enterprise_ysk',
                   'enterprise_ysk1', 'enterprise_yfk', 'enterprise_yfk1')
       or col not in ('ratio', 'sale', 'ysk', 'yfk') then
        raise exception 'unknown chart table %', tbl;
    end if;
    if to_regclass('pg_temp.' || tbl) is null then
        execute format('create temp table %I (ID varchar(10), %I numeric(18,4))', tbl, col);
    end if;
    execute format('delete from pg_temp.%I', tbl);
    execute format('insert into pg_temp.%I (ID, %I) select i, v from unnest($1, $2) as u(i, v)', tbl, col) using ids, vals;
end
$$ language plpgsql;
