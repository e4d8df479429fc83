-- The number of a bill in Scgl_XzDMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (Scgl_XzDMaster_DeleteGuard, the same function): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger Scgl_XzDMaster_KeyGuard after update of XZD on Scgl_XzDMaster
    for each row when (trim(coalesce(old.XZD, '')) is distinct from trim(coalesce(new.XZD, '')))
    execute function audited_bill_delete_guard('XZD');
