-- The number of a bill in WorkBillMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (WorkBillMaster_DeleteGuard, the same function): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger WorkBillMaster_KeyGuard after update of GZD on WorkBillMaster
    for each row when (trim(coalesce(old.GZD, '')) is distinct from trim(coalesce(new.GZD, '')))
    execute function job_ticket_delete_guard();
