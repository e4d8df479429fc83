-- The number of a bill in ReOWarehouseMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (ReOWarehouseMaster_DeleteGuard, the same function): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger ReOWarehouseMaster_KeyGuard after update of ROW on ReOWarehouseMaster
    for each row when (trim(coalesce(old.ROW, '')) is distinct from trim(coalesce(new.ROW, '')))
    execute function audited_bill_delete_guard('ROW');
