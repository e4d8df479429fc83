-- The number of a bill in CwTran stays while the bill is audited or a follow-up names it, as the
-- bill does (CwTran_DeleteGuard, the same function): the follow-up would go on naming a bill that
-- is gone, and an audited bill's movements and postings a number that no bill bears.
create trigger CwTran_KeyGuard after update of CTD on CwTran
    for each row when (trim(coalesce(old.CTD, '')) is distinct from trim(coalesce(new.CTD, '')))
    execute function audited_bill_delete_guard('CTD');
