-- A die a job ticket die row names cannot be deleted: the delete raises "刀模已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind DIE).
create trigger Dminfo_DeleteGuard before delete on Dminfo
    for each row execute function master_data_delete_guard('DIE', 'Dmid');
