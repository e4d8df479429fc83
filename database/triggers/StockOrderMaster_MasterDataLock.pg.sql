-- The master records a row of StockOrderMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger StockOrderMaster_MasterDataLock before insert or update of fstrSupplyID on StockOrderMaster
    for each row execute function master_data_use_lock(
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrSupplyID');
