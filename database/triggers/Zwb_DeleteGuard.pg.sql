-- A position staff hold cannot be deleted: the delete raises "职位已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind POSITION).
create trigger Zwb_DeleteGuard before delete on Zwb
    for each row execute function master_data_delete_guard('POSITION', 'ZwName');
