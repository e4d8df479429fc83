-- The trigger function of BGJDetail_AuditedLines, the guard of the lines of a 报价单
-- (BGJMaster): a row of BGJDetail under an audited header is neither added, changed nor deleted
-- off the audit road; a changed row is checked under its old header and, moved, under its new
-- one (bill_lines_guard says the refusal). The row's BGJ is read as a column and the header
-- is asked by a statement planned once, so a statement writing many lines pays for neither a
-- conversion of each row nor a statement made for it. Made from database/tables/bill_lines.txt
-- by scripts/bill_line_guards.py.
create or replace function BGJDetail_AuditedLines() returns trigger as $$
declare
    old_bill BGJDetail.BGJ%type;
    new_bill BGJDetail.BGJ%type;
begin
    if audit_road() then
        return case when TG_OP = 'DELETE' then old else new end;
    end if;
    if TG_OP <> 'INSERT' then
        old_bill := old.BGJ;
    end if;
    if TG_OP <> 'DELETE' then
        new_bill := new.BGJ;
    end if;
    if trim(coalesce(old_bill, '')) <> ''
       and exists (select 1 from BGJMaster h where h.BGJ in (old_bill, trim(old_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('BGJ', old_bill, TG_OP);
    end if;
    if trim(coalesce(new_bill, '')) <> '' and new_bill is distinct from old_bill
       and exists (select 1 from BGJMaster h where h.BGJ in (new_bill, trim(new_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('BGJ', new_bill, TG_OP);
    end if;
    return case when TG_OP = 'DELETE' then old else new end;
end
$$ language plpgsql;
