-- A staff member documents name cannot be deleted: the delete raises "员工已被系统调用,不好删除"
-- ("员工已经计件，不好删除" after piece-work)
-- (the uses: the view MasterDataUse, kind CLERK).
create trigger clerkinfo_DeleteGuard before delete on clerkinfo
    for each row execute function master_data_delete_guard('CLERK', 'fstrClerkID');
