-- A salesman customers are served by cannot be deleted: the delete raises "销售人员已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind SALESMAN).
create trigger Sale_SaleMan_DeleteGuard before delete on Sale_SaleMan
    for each row execute function master_data_delete_guard('SALESMAN', 'fstrManCode');
