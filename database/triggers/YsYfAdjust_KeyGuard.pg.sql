-- The number of a bill in YsYfAdjust stays while the bill is audited or a follow-up names it, as
-- the bill does (YsYfAdjust_DeleteGuard, the same function): the follow-up would go on naming a
-- bill that is gone, and an audited bill's movements and postings a number that no bill bears.
create trigger YsYfAdjust_KeyGuard after update of TJD on YsYfAdjust
    for each row when (trim(coalesce(old.TJD, '')) is distinct from trim(coalesce(new.TJD, '')))
    execute function audited_bill_delete_guard('TJD');
