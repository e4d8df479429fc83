-- The audit road: the audit and un-audit functions (and the few program steps that finish an
-- audit or clear the copy of an audited bill) open it around the statements that write a bill's
-- audit flag, checker and check date; each header's AuditRoad trigger lets such a change through
-- only while it is open (audit_road). The mark is a setting of this transaction alone: another
-- session never sees it, and a rollback (of the transaction or of the savepoint it was opened
-- in) closes it again. Answers the mark it found, for audit_road_close to put back, so a road
-- opened inside another stays open after the inner one closes.
create or replace function audit_road_open() returns text as $$
declare
    found_mark text := coalesce(current_setting('tavrel.audit_road', true), '');
begin
    perform set_config('tavrel.audit_road', 'on', true);
    return found_mark;
end
$$ language plpgsql;
