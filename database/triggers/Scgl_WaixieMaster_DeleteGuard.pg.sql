-- An outsourcing order an outsourcing receipt names cannot be deleted: the delete raises
-- "已被发外入库单调用,不好删除".
create trigger Scgl_WaixieMaster_DeleteGuard before delete on Scgl_WaixieMaster
    for each row execute function purchase_stores_delete_guard('WXD');
