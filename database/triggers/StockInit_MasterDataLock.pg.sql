-- The master records a row of StockInit names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger StockInit_MasterDataLock before insert or update of fstrCustomerid, FSTRPRODUCTID, fstrOhID on StockInit
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerid',
        'MATERIAL', 'Product', 'fstrProductID', 'FSTRPRODUCTID',
        'WAREHOUSE', 'Warehouse', 'WhCode', 'fstrOhID');
