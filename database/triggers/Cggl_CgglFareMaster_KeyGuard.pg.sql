-- The number of a bill in Cggl_CgglFareMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (Cggl_CgglFareMaster_DeleteGuard, the same function): the follow-up would
-- go on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger Cggl_CgglFareMaster_KeyGuard after update of CFD on Cggl_CgglFareMaster
    for each row when (trim(coalesce(old.CFD, '')) is distinct from trim(coalesce(new.CFD, '')))
    execute function purchase_stores_delete_guard('CFD');
