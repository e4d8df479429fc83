-- The master records a row of Product names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Product_MasterDataLock before insert or update of FstrCgSupplyId, fstrParentProduct on Product
    for each row execute function master_data_use_lock(
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'FstrCgSupplyId',
        'PRODUCTSORT', 'productsort', 'ProductSortID', 'fstrParentProduct');
