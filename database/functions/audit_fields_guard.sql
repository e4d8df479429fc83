-- A bill's audit flag, checker and check date change only through its audit and un-audit (on the
-- audit road, audit_road_open): a plain "update ... set fbitIsCheck = 0" would leave the bill
-- open with its stock movements, open items and postings still booked, and it would then delete
-- with them left behind; a plain change of the checker or the check date of an audited bill
-- would move it out of the closed period that keeps it. Every bill header's AuditRoad trigger
-- asks this after a change of one of the three; TG_ARGV: the bill's name, its key column.
create or replace function audit_fields_guard() returns trigger as $$
declare
    o jsonb := to_jsonb(old);
    n jsonb := to_jsonb(new);
    was boolean := coalesce((o ->> 'fbitischeck')::integer, 0) <> 0;
    now_audited boolean := coalesce((n ->> 'fbitischeck')::integer, 0) <> 0;
    bill text := trim(coalesce(o ->> lower(TG_ARGV[1]), ''));
begin
    if audit_road() then
        return null;
    end if;
    if was <> now_audited then
        raise exception '[AUDIT_ROAD] %的审核标志只能由审核和消审改变,单号%', TG_ARGV[0], bill;
    end if;
    if was and (trim(coalesce(o ->> 'fstrcheckperson', '')) is distinct from trim(coalesce(n ->> 'fstrcheckperson', ''))
                or (o ->> 'fdatcheckdate')::timestamp is distinct from (n ->> 'fdatcheckdate')::timestamp) then
        raise exception '[AUDIT_ROAD] %已审核,审核人和审核日期只能由审核和消审改变,单号%', TG_ARGV[0], bill;
    end if;
    return null;
end
$$ language plpgsql;
