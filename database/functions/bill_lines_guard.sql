-- The lines of an audited bill keep what its audit booked from them: an insert, a change or a
-- delete of a line under an audited header would leave its stock movements, open items and
-- postings booked from lines that are no longer there (the un-audit would take out other
-- figures than the audit put in). Each line table's AuditedLines trigger (database/tables/
-- bill_lines.txt) asks this before the row is written; the audits and the follow-ups that write
-- back into a source bill's lines do so on the audit road (audit_road_open), which lets them
-- through. A changed row is checked under its old header and, moved, under its new one.
-- TG_ARGV: the header table, its key column, the line's column naming the header.
create or replace function bill_lines_guard() returns trigger as $$
declare
    bill text;
    audited boolean;
    what text := case TG_OP when 'INSERT' then '增加' when 'UPDATE' then '修改' else '删除' end;
begin
    if audit_road() then
        return case when TG_OP = 'DELETE' then old else new end;
    end if;
    for bill in
        select distinct b from (values (case when TG_OP <> 'INSERT' then to_jsonb(old) ->> lower(TG_ARGV[2]) end),
                              (case when TG_OP <> 'DELETE' then to_jsonb(new) ->> lower(TG_ARGV[2]) end)) v(b)
         where b is not null and trim(b) <> ''
    loop
        execute format('select exists (select 1 from %I where %I in ($1, trim($1)) and coalesce(fbitIsCheck, 0) <> 0)',
                       lower(TG_ARGV[0]), lower(TG_ARGV[1]))
            into audited using bill;
        if audited then
            raise exception '[BILL_LINES_AUDITED] %:%已审核,不能%明细', bill_kind_name(TG_ARGV[1]), trim(bill), what;
        end if;
    end loop;
    return case when TG_OP = 'DELETE' then old else new end;
end
$$ language plpgsql;
