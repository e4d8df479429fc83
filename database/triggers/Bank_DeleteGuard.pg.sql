-- A bank account the journal or transfers name cannot be deleted: the delete raises "银行已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind BANK).
create trigger Bank_DeleteGuard before delete on Bank
    for each row execute function master_data_delete_guard('BANK', 'BankName');
