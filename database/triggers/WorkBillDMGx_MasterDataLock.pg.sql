-- The master records a row of WorkBillDMGx names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger WorkBillDMGx_MasterDataLock before insert or update of fstr3, FstrGx, fstr10 on WorkBillDMGx
    for each row execute function master_data_use_lock(
        'PROCESS', 'gxprice', 'fstrGxName2', 'fstr3',
        'PROCESS', 'gxprice', 'fstrGxName2', 'FstrGx',
        'DIE', 'Dminfo', 'Dmid', 'fstr10');
