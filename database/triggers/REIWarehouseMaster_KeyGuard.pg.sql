-- The number of a bill in REIWarehouseMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (REIWarehouseMaster_DeleteGuard, the same function): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger REIWarehouseMaster_KeyGuard after update of RIW on REIWarehouseMaster
    for each row when (trim(coalesce(old.RIW, '')) is distinct from trim(coalesce(new.RIW, '')))
    execute function audited_bill_delete_guard('RIW');
