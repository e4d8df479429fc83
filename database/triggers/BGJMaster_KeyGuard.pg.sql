-- The number of a bill in BGJMaster stays while the bill is audited or a follow-up names it, as
-- the bill does (BGJMaster_DeleteGuard, the same function): the follow-up would go on naming a
-- bill that is gone, and an audited bill's movements and postings a number that no bill bears.
create trigger BGJMaster_KeyGuard after update of BGJ on BGJMaster
    for each row when (trim(coalesce(old.BGJ, '')) is distinct from trim(coalesce(new.BGJ, '')))
    execute function sale_document_delete_guard('BGJ');
