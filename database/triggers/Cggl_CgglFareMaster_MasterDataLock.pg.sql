-- The master records a row of Cggl_CgglFareMaster names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger Cggl_CgglFareMaster_MasterDataLock before insert or update of fstrSupplyID on Cggl_CgglFareMaster
    for each row execute function master_data_use_lock(
        'SUPPLIER', 'Supply', 'fstrSupplyID', 'fstrSupplyID');
