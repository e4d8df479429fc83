-- What an approval is about: a digest of what a person entered on bill p_djh of header table
-- p_master (its key the table's primary key) and on its lines (the table named like the header
-- with "Detail" for "Master", when it has the key column). Left out are the marks an audit, a
-- print or a lock writes (audit flag, checker, check date, version, printed, no-copy, the state
-- column p_state), the lines' generated ids, which a save renews, and what follow-ups, open-item
-- changes and approvals write on the bill (approval_written_back). Null when the bill is not there.
create or replace function approval_bill_digest(p_master varchar, p_djh varchar, p_state varchar default null)
    returns varchar as $$
declare
    mt regclass;
    dt regclass;
    key name;
    head jsonb;
    lines jsonb := '[]'::jsonb;
    skip text[];
    generated text[];
begin
    select t.tbl, t.key into mt, key from approval_bill_table(p_master) t;
    if mt is null then
        return null;
    end if;
    skip := array['fbitischeck', 'fstrcheckperson', 'fdatcheckdate', 'fintversion', 'fbitprint', 'fbitbillzf',
                  lower(trim(coalesce(p_state, '')))];
    execute format('select to_jsonb(m) from %s m where %I = $1', mt, key) into head using p_djh;
    if head is null then
        return null;
    end if;
    head := head - (skip || approval_written_back(p_master));
    dt := to_regclass(regexp_replace(lower(p_master), 'master$', 'detail'));
    if dt is not null and dt <> mt
       and exists (select 1 from pg_attribute a where a.attrelid = dt and a.attname = key and not a.attisdropped) then
        generated := array(select a.attname::text from pg_attribute a
                            where a.attrelid = dt and a.attnum > 0 and not a.attisdropped
                              and (a.attidentity <> '' or exists (
                                   select 1 from pg_attrdef d where d.adrelid = dt and d.adnum = a.attnum
                                      and pg_get_expr(d.adbin, d.adrelid) like 'nextval(%')))
                     || approval_written_back(dt::text);
        execute format('select coalesce(jsonb_agg(to_jsonb(d) - $2 order by (to_jsonb(d) - $2)::text), ''[]''::jsonb) '
                       || 'from %s d where %I = $1', dt, key)
            into lines using p_djh, generated;
    end if;
    return md5(head::text || '|' || lines::text);
end
$$ language plpgsql stable;
