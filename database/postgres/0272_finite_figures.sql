-- A figure column holds a number: PostgreSQL also takes NaN and the infinities into numeric and
-- floating columns, which then flow into sums, receivables and month totals as NaN. Every figure
-- column of the tables gets a check that keeps them out (named after the column, "<column>_finite"),
-- after any such value already stored is cleared: empty where the column may be empty, else 0.
-- A table made later gives its figure columns the same check (tests/database/FiniteFiguresTest).
do $$
declare
    t record;
    c record;
    adds text;
    bad text;
    stored boolean;
begin
    for t in select k.oid, k.relname from pg_class k join pg_namespace n on n.oid = k.relnamespace
              where n.nspname = current_schema() and k.relkind = 'r' order by k.relname loop
        adds := '';
        for c in select a.attname, a.attnotnull from pg_attribute a
                  where a.attrelid = t.oid and a.attnum > 0 and not a.attisdropped and a.attgenerated = ''
                    and a.atttypid in ('numeric'::regtype, 'real'::regtype, 'double precision'::regtype)
                  order by a.attnum loop
            bad := format('not (%1$I > ''-Infinity'' and %1$I < ''Infinity'')', c.attname);
            if exists (select 1 from pg_constraint x where x.conrelid = t.oid and x.conname = c.attname || '_finite') then
                continue;
            end if;
            execute format('select exists (select 1 from %I where %s)', t.relname, bad) into stored;
            if stored then
                execute format('update %I set %I = %s where %s', t.relname, c.attname,
                               case when c.attnotnull then '0' else 'null' end, bad);
            end if;
            adds := adds || case when adds = '' then '' else ', ' end
                    || format('add constraint %I check (%2$I > ''-Infinity'' and %2$I < ''Infinity'')', c.attname || '_finite', c.attname);
        end loop;
        if adds <> '' then
            execute format('alter table %I %s', t.relname, adds);
        end if;
    end loop;
end
$$;
