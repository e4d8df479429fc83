-- The trigger function of WasteBook_AuditedLines, the guard of the lines of several bills, each row
-- under the header its number names (转账单 (CwTran), 收款单 (SaleSettleMaster) or 付款单 (StockSettleMaster)): a row of
-- WasteBook under an audited header is neither added, changed nor deleted
-- off the audit road; a changed row is checked under its old header and, moved, under its new
-- one (bill_lines_guard says the refusal). The row's BillNo is read as a column and the header
-- is asked by a statement planned once, so a statement writing many lines pays for neither a
-- conversion of each row nor a statement made for it. Made from database/tables/bill_lines.txt
-- by scripts/bill_line_guards.py.
create or replace function WasteBook_AuditedLines() returns trigger as $$
declare
    old_bill WasteBook.BillNo%type;
    new_bill WasteBook.BillNo%type;
begin
    if audit_road() then
        return case when TG_OP = 'DELETE' then old else new end;
    end if;
    if TG_OP <> 'INSERT' then
        old_bill := old.BillNo;
    end if;
    if TG_OP <> 'DELETE' then
        new_bill := new.BillNo;
    end if;
    if trim(coalesce(old_bill, '')) <> ''
       and exists (select 1 from CwTran h where h.CTD in (old_bill, trim(old_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('CTD', old_bill, TG_OP);
    end if;
    if trim(coalesce(old_bill, '')) <> ''
       and exists (select 1 from SaleSettleMaster h where h.SKD in (old_bill, trim(old_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('SKD', old_bill, TG_OP);
    end if;
    if trim(coalesce(old_bill, '')) <> ''
       and exists (select 1 from StockSettleMaster h where h.FKD in (old_bill, trim(old_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('FKD', old_bill, TG_OP);
    end if;
    if trim(coalesce(new_bill, '')) <> '' and new_bill is distinct from old_bill
       and exists (select 1 from CwTran h where h.CTD in (new_bill, trim(new_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('CTD', new_bill, TG_OP);
    end if;
    if trim(coalesce(new_bill, '')) <> '' and new_bill is distinct from old_bill
       and exists (select 1 from SaleSettleMaster h where h.SKD in (new_bill, trim(new_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('SKD', new_bill, TG_OP);
    end if;
    if trim(coalesce(new_bill, '')) <> '' and new_bill is distinct from old_bill
       and exists (select 1 from StockSettleMaster h where h.FKD in (new_bill, trim(new_bill)) and coalesce(h.fbitIsCheck, 0) <> 0) then
        perform bill_lines_guard('FKD', new_bill, TG_OP);
    end if;
    return case when TG_OP = 'DELETE' then old else new end;
end
$$ language plpgsql;
