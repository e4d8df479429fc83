-- The master records a row of WorkbillProduct names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger WorkbillProduct_MasterDataLock before insert or update of fstrCustomerID, FstrMatId, FstrproductId on WorkbillProduct
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'fstrCustomerID',
        'MATERIAL', 'Product', 'fstrProductID', 'FstrMatId',
        'PRODUCT', 'Base_CpName', 'fstrCpid', 'FstrproductId');
