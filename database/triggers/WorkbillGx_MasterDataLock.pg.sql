-- The master records a row of WorkbillGx names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger WorkbillGx_MasterDataLock before insert or update of fstrProductId, fstrStyle, fstrGx, FstrMemo on WorkbillGx
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrProductId',
        'PROCESS', 'gxprice', 'fstrGxName2', 'fstrStyle',
        'PROCESS', 'gxprice', 'fstrGxName2', 'fstrGx',
        'MACHINE', 'SaleType', 'fstrMachinName', 'FstrMemo');
