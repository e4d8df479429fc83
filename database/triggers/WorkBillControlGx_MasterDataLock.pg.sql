-- The master records a row of WorkBillControlGx names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger WorkBillControlGx_MasterDataLock before insert or update of fstrMatId, fstr6 on WorkBillControlGx
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrMatId',
        'MATERIAL', 'Product', 'fstrProductID', 'fstr6');
