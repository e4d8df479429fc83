-- The number of a bill in StockOrderMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (StockOrderMaster_DeleteGuard, the same function): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger StockOrderMaster_KeyGuard after update of SOD on StockOrderMaster
    for each row when (trim(coalesce(old.SOD, '')) is distinct from trim(coalesce(new.SOD, '')))
    execute function purchase_stores_delete_guard('SOD');
