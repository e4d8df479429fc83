-- The number of a bill in Kcgl_CpbfMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (Kcgl_CpbfMaster_DeleteGuard, the same function): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger Kcgl_CpbfMaster_KeyGuard after update of BFD on Kcgl_CpbfMaster
    for each row when (trim(coalesce(old.BFD, '')) is distinct from trim(coalesce(new.BFD, '')))
    execute function audited_bill_delete_guard('BFD');
