-- The trigger function of OperationDetail_AuditedLines, the guard of the lines of a 销售订单
-- (OperationMaster): a row of OperationDetail under an audited header is neither added, changed nor deleted
-- off the audit road; a changed row is checked under its old header and, moved, under its new
-- one (bill_lines_guard says the refusal). The row's YWD is read as a column and the header
-- is asked by a statement planned once, so a statement writing many lines pays for neither a
-- conversion of each row nor a statement made for it. Made from database/tables/bill_lines.txt
-- by scripts/bill_line_guards.py.
create or replace function OperationDetail_AuditedLines() returns trigger as $$
declare
    old_bill OperationDetail.YWD%type;
    new_bill OperationDetail.YWD%type;
begin
    if audit_road() then
        return case when TG_OP = 'DELETE' then old else new end;
    end if;
    if TG_OP <> 'INSERT' then
        old_bill := old.YWD;
    end if;
    if TG_OP <> 'DELETE' then
        new_bill := new.YWD;
    end if;
    if trim(coalesce(old_bill, '')) <> ''
       and exists (select 1 from OperationMaster h where h.YWD in (old_bill, trim(old_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('YWD', old_bill, TG_OP);
    end if;
    if trim(coalesce(new_bill, '')) <> '' and new_bill is distinct from old_bill
       and exists (select 1 from OperationMaster h where h.YWD in (new_bill, trim(new_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('YWD', new_bill, TG_OP);
    end if;
    return case when TG_OP = 'DELETE' then old else new end;
end
$$ language plpgsql;
