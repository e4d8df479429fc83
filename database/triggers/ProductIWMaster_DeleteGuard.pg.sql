-- A finished-goods receipt a delivery note's line was taken from cannot be deleted: the delete
-- raises "已被送货单调用,不好删除".
create trigger ProductIWMaster_DeleteGuard before delete on ProductIWMaster
    for each row execute function purchase_stores_delete_guard('PKD');
