-- The approval digest covers only what a person enters on the bill (approval_written_back): a
-- request whose bill still gives the digest it took at its hand-off keeps counting, its digest
-- now worked out the new way. A request whose bill had changed since stays as it was, so the bill
-- is still handed to approval again.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- needs: functions/approval_bill_table.sql
-- Made here as it stood then: the statement after needs it (the digest before this version).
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
    head := head - skip;
    dt := to_regclass(regexp_replace(lower(p_master), 'master$', 'detail'));
    if dt is not null and dt <> mt
       and exists (select 1 from pg_attribute a where a.attrelid = dt and a.attname = key and not a.attisdropped) then
        generated := array(select a.attname::text from pg_attribute a
                            where a.attrelid = dt and a.attnum > 0 and not a.attisdropped
                              and (a.attidentity <> '' or exists (
                                   select 1 from pg_attrdef d where d.adrelid = dt and d.adnum = a.attnum
                                      and pg_get_expr(d.adbin, d.adrelid) like 'nextval(%')));
        execute format('select coalesce(jsonb_agg(to_jsonb(d) - $2 order by (to_jsonb(d) - $2)::text), ''[]''::jsonb) '
                       || 'from %s d where %I = $1', dt, key)
            into lines using p_djh, generated;
    end if;
    return md5(head::text || '|' || lines::text);
end
$$ language plpgsql stable;
-- (end of what the statement after needs)
create temporary table approval_digest_kept on commit drop as
select r.fintID from CheckBillRequest r
 where r.fstrMasterTable is not null and r.fstrBillDigest is not null
   and r.fstrBillDigest = approval_bill_digest(r.fstrMasterTable, r.fstrBillNumber, r.fstrStateField);
-- needs: functions/approval_written_back.sql
-- needs: functions/approval_bill_digest.sql
update CheckBillRequest r
   set fstrBillDigest = approval_bill_digest(r.fstrMasterTable, r.fstrBillNumber, r.fstrStateField)
 where r.fintID in (select k.fintID from approval_digest_kept k);
