-- The trigger YsYfAdjust_DeleteGuard.
create trigger YsYfAdjust_DeleteGuard before delete on YsYfAdjust
    for each row execute function cwgl_single_bill_delete_guard('TJD');
