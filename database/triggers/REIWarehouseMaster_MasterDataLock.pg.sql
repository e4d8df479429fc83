-- The master records a row of REIWarehouseMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger REIWarehouseMaster_MasterDataLock before insert or update of fstrSupplyID on REIWarehouseMaster
    for each row execute function master_data_use_lock(
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrSupplyID');
