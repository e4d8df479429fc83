-- The number of a bill in DrawMatMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (DrawMatMaster_DeleteGuard, the same function): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger DrawMatMaster_KeyGuard after update of LLD on DrawMatMaster
    for each row when (trim(coalesce(old.LLD, '')) is distinct from trim(coalesce(new.LLD, '')))
    execute function audited_bill_delete_guard('LLD');
