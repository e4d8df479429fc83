-- The number of a bill in CheckBillMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (CheckBillMaster_DeleteGuard, the same function): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger CheckBillMaster_KeyGuard after update of PDD on CheckBillMaster
    for each row when (trim(coalesce(old.PDD, '')) is distinct from trim(coalesce(new.PDD, '')))
    execute function audited_bill_delete_guard('PDD');
