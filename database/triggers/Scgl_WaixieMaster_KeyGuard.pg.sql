-- The number of a bill in Scgl_WaixieMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (Scgl_WaixieMaster_DeleteGuard, the same function): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger Scgl_WaixieMaster_KeyGuard after update of WXD on Scgl_WaixieMaster
    for each row when (trim(coalesce(old.WXD, '')) is distinct from trim(coalesce(new.WXD, '')))
    execute function purchase_stores_delete_guard('WXD');
