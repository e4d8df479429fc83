-- The number of a bill in ProductIWMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (ProductIWMaster_DeleteGuard, the same function): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger ProductIWMaster_KeyGuard after update of PKD on ProductIWMaster
    for each row when (trim(coalesce(old.PKD, '')) is distinct from trim(coalesce(new.PKD, '')))
    execute function sale_document_delete_guard('PKD');
