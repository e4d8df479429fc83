-- The master records a row of SaleBillKp names are held against a delete while the row's
-- transaction runs (master_data_use_lock).
create trigger SaleBillKp_MasterDataLock before insert or update of Fstr1 on SaleBillKp
    for each row execute function master_data_use_lock(
        'CUSTOMER', 'Customer', 'fstrCustomerID', 'Fstr1');
