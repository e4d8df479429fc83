-- The number of a bill in StockSettleMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (StockSettleMaster_DeleteGuard, the same function): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger StockSettleMaster_KeyGuard after update of FKD on StockSettleMaster
    for each row when (trim(coalesce(old.FKD, '')) is distinct from trim(coalesce(new.FKD, '')))
    execute function purchase_stores_delete_guard('FKD');
