-- The code of a row in Dminfo stays while anything names it, as the row does (Dminfo_DeleteGuard,
-- the same checks, on the old value): a use would go on naming a record that is gone. Checked once
-- the row has changed, so a use by name, which the new code still reaches, does not hold it.
create trigger Dminfo_KeyGuard after update of Dmid on Dminfo
when trim(coalesce(old.Dmid, '')) <> trim(coalesce(new.Dmid, ''))
begin
    select raise(abort, '[DIE_IN_USE] 刀模已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_DIE u where u.code = trim(old.Dmid));
end;
