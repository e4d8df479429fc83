-- A process item is named by its name: the name stays while anything names it, as the row does
-- (gxprice_DeleteGuard, the same function). Checked before the row changes, since the uses
-- reach the record by that name.
create trigger gxprice_KeyGuard before update of fstrGxName2 on gxprice
    for each row when (trim(coalesce(old.fstrGxName2, '')) is distinct from trim(coalesce(new.fstrGxName2, '')))
    execute function master_data_delete_guard('PROCESS', 'fstrGxName2');
