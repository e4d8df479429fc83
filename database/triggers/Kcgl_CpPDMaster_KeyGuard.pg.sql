-- The number of a bill in Kcgl_CpPDMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (Kcgl_CpPDMaster_DeleteGuard, the same function): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger Kcgl_CpPDMaster_KeyGuard after update of CCP on Kcgl_CpPDMaster
    for each row when (trim(coalesce(old.CCP, '')) is distinct from trim(coalesce(new.CCP, '')))
    execute function audited_bill_delete_guard('CCP');
