-- The master records a row of WorkBillPGx names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger WorkBillPGx_MasterDataLock before insert or update of Fstrgy, Fstrjt on WorkBillPGx
    for each row execute function master_data_use_lock(
        'PROCESS', 'gxprice', 'fstrGxName2', 'Fstrgy',
        'MACHINE', 'SaleType', 'fstrMachinName', 'Fstrjt');
