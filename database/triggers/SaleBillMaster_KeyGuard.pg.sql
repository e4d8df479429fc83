-- The number of a bill in SaleBillMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (SaleBillMaster_DeleteGuard, the same function): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger SaleBillMaster_KeyGuard after update of SSD on SaleBillMaster
    for each row when (trim(coalesce(old.SSD, '')) is distinct from trim(coalesce(new.SSD, '')))
    execute function sale_document_delete_guard('SSD');
