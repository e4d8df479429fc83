-- The master records a row of CwTran names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger CwTran_MasterDataLock before insert or update of CwInBankName, CwOutBankName on CwTran
    for each row execute function master_data_use_lock(
        'BANK', 'Bank', 'BankName', 'CwInBankName',
        'BANK', 'Bank', 'BankName', 'CwOutBankName');
