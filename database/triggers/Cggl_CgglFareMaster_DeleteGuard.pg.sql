-- A purchase invoice a payment names cannot be deleted: the delete raises "已被付款单调用,不好删除".
create trigger Cggl_CgglFareMaster_DeleteGuard before delete on Cggl_CgglFareMaster
    for each row execute function purchase_stores_delete_guard('CFD');
