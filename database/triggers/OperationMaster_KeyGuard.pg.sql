-- The number of a bill in OperationMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (OperationMaster_DeleteGuard, the same function): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger OperationMaster_KeyGuard after update of YWD on OperationMaster
    for each row when (trim(coalesce(old.YWD, '')) is distinct from trim(coalesce(new.YWD, '')))
    execute function sale_document_delete_guard('YWD');
