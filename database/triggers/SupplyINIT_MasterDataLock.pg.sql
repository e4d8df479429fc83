-- The master records a row of SupplyINIT names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger SupplyINIT_MasterDataLock before insert or update of fstrSupplyID on SupplyINIT
    for each row execute function master_data_use_lock(
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrSupplyID');
