-- The number of a bill in SaleSettleMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (SaleSettleMaster_DeleteGuard, the same function): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger SaleSettleMaster_KeyGuard after update of SKD on SaleSettleMaster
    for each row when (trim(coalesce(old.SKD, '')) is distinct from trim(coalesce(new.SKD, '')))
    execute function sale_document_delete_guard('SKD');
