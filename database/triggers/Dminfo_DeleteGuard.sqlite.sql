-- A die a job ticket die row names cannot be deleted: the delete raises "刀模已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind DIE).
create trigger Dminfo_DeleteGuard before delete on Dminfo
begin
    select raise(abort, '[DIE_IN_USE] 刀模已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_DIE u where u.code = trim(old.Dmid));
end;
