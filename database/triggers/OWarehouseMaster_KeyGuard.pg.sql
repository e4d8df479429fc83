-- The number of a bill in OWarehouseMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (OWarehouseMaster_DeleteGuard, the same function): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger OWarehouseMaster_KeyGuard after update of CKD on OWarehouseMaster
    for each row when (trim(coalesce(old.CKD, '')) is distinct from trim(coalesce(new.CKD, '')))
    execute function sale_document_delete_guard('CKD');
