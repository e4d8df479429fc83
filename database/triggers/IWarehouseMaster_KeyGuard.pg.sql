-- The number of a bill in IWarehouseMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (IWarehouseMaster_DeleteGuard, the same function): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger IWarehouseMaster_KeyGuard after update of RKD on IWarehouseMaster
    for each row when (trim(coalesce(old.RKD, '')) is distinct from trim(coalesce(new.RKD, '')))
    execute function purchase_stores_delete_guard('RKD');
