-- The lines of an audited bill keep what its audit booked from them: an insert, a change or a
-- delete of a line under an audited header would leave its stock movements, open items and
-- postings booked from lines that are no longer there (the un-audit would take out other
-- figures than the audit put in). Each line table's AuditedLines trigger (database/tables/
-- bill_lines.txt; its function <line>_AuditedLines, made by scripts/bill_line_guards.py) reads the
-- header's number from the written row and, when that header stands audited, asks this to refuse
-- the write: `kind` the header's key (its document), `bill` its number, `op` the trigger's TG_OP.
-- The audits and the follow-ups that write back into a source bill's lines do so on the audit
-- road (audit_road_open), which the triggers let through. A changed row is checked under its old
-- header and, moved, under its new one.
create or replace function bill_lines_guard(kind varchar, bill varchar, op text) returns void as $$
begin
    raise exception '[BILL_LINES_AUDITED] %:%已审核,不能%明细', bill_kind_name(kind), trim(bill),
        case op when 'INSERT' then '增加' when 'UPDATE' then '修改' else '删除' end;
end
$$ language plpgsql;
