-- Works the stored money of the bills named again (every bill when keys is null): what
-- cwgl_money_moved gives for them now replaces what was stored. The source is the table's name
-- only: money lines, receipts, payments and transfers are all found by bill number.
create or replace function cwgl_cash_moved_refresh(src varchar, keys varchar[]) returns void as $$
begin
    keys := array_remove(keys, null);
    if keys is null then
        delete from Cwgl_CashMoved;
        insert into Cwgl_CashMoved (BillNo, CwBankName, FdatMakeDate, fdblAmount)
        select m.BillNo, m.CwBankName, m.FdatMakeDate, m.fdblAmount from cwgl_money_moved() m;
    elsif cardinality(keys) > 0 then
        delete from Cwgl_CashMoved s where s.BillNo = any(keys);
        insert into Cwgl_CashMoved (BillNo, CwBankName, FdatMakeDate, fdblAmount)
        select m.BillNo, m.CwBankName, m.FdatMakeDate, m.fdblAmount from cwgl_money_moved() m where m.BillNo = any(keys);
    end if;
end
$$ language plpgsql set plan_cache_mode = force_generic_plan;
