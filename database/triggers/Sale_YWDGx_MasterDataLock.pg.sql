-- The master records a row of Sale_YWDGx names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Sale_YWDGx_MasterDataLock before insert or update of fstrProductId, fstrStyle, fstrGx on Sale_YWDGx
    for each row execute function master_data_use_lock(
        'MATERIAL', 'Product', 'fstrProductID', 'fstrProductId',
        'PROCESS', 'gxprice', 'fstrGxName2', 'fstrStyle',
        'PROCESS', 'gxprice', 'fstrGxName2', 'fstrGx');
