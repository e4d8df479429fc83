-- The master records a row of WasteBook names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger WasteBook_MasterDataLock before insert or update of CwBankName on WasteBook
    for each row execute function master_data_use_lock(
        'BANK', 'Bank', 'BankName', 'CwBankName');
