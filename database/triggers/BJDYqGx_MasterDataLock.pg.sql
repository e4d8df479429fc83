-- The master records a row of BJDYqGx names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger BJDYqGx_MasterDataLock before insert or update of FstrStyle, fstrGx on BJDYqGx
    for each row execute function master_data_use_lock(
        'PROCESS', 'gxprice', 'fstrGxName2', 'FstrStyle',
        'PROCESS', 'gxprice', 'fstrGxName2', 'fstrGx');
