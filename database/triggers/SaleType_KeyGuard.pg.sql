-- A machine is named by its name: the name stays while anything names it, as the row does
-- (SaleType_DeleteGuard, the same function). Checked before the row changes, since the uses
-- reach the record by that name.
create trigger SaleType_KeyGuard before update of fstrMachinName on SaleType
    for each row when (trim(coalesce(old.fstrMachinName, '')) is distinct from trim(coalesce(new.fstrMachinName, '')))
    execute function master_data_delete_guard('MACHINE', 'fstrMachinName');
