-- The number of a bill in Scgl_FaultReport stays while the bill is audited or a follow-up names
-- it, as the bill does (Scgl_FaultReport_DeleteGuard, the same function): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger Scgl_FaultReport_KeyGuard after update of FRN on Scgl_FaultReport
    for each row when (trim(coalesce(old.FRN, '')) is distinct from trim(coalesce(new.FRN, '')))
    execute function audited_bill_delete_guard('FRN');
