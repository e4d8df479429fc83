-- Sets fbitPg of the process row a line key names, with the row locked before
-- the documents that name it are read: an audit that marks the row at the same time is waited
-- for and then seen, so its mark is never cleared. The row belongs to a ticket that may stand
-- audited: the mark is written on the audit road (bill_lines_guard).
create or replace function scgl_process_row_mark(p_key varchar) returns void as $$
declare
    road text;
    t varchar := lower(split_part(coalesce(p_key, ''), ':', 1));
    idtext varchar := split_part(coalesce(p_key, ''), ':', 2);
    named boolean;
    outsourced boolean := false;
begin
    if t not in ('workbilldmgx', 'workbillpgx', 'workbillgx') or idtext !~ '^[0-9]+$' then
        return;
    end if;
    perform scgl_process_row_lock(p_key);
    select exists (select 1 from Scgl_SendWorkerDetail d join Scgl_SendWorkerMaster m on m.SWK = d.SWK
                    where d.fstrSrcKey = p_key and coalesce(m.fbitIsCheck, 0) <> 0)
      into named;
    if not named then
        select exists (select 1 from Scgl_WaixieDetail d join Scgl_WaixieMaster m on m.WXD = d.WXD
                        where d.fstrSrcKey = p_key and coalesce(m.fbitIsCheck, 0) <> 0)
          into outsourced;
    end if;
    road := audit_road_open();
    execute format('update %I set fbitPg = $1 where fintID = $2', t)
        using case when named or outsourced then 1 else 0 end, idtext::integer;
    perform audit_road_close(road);
end
$$ language plpgsql;
