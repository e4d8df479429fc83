-- The trigger CwTran_DeleteGuard.
create trigger CwTran_DeleteGuard before delete on CwTran
    for each row execute function cwgl_single_bill_delete_guard('CTD');
