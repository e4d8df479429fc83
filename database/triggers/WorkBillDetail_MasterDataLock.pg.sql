-- The master records a row of WorkBillDetail names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger WorkBillDetail_MasterDataLock before insert or update of fstrProductID on WorkBillDetail
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrProductID');
