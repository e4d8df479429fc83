-- A position staff hold cannot be deleted: the delete raises "职位已被系统调用,不好删除"
-- (the uses: the view MasterDataUse, kind POSITION).
create trigger Zwb_DeleteGuard before delete on Zwb
begin
    select raise(abort, '[POSITION_IN_USE] 职位已被系统调用,不好删除')
     where exists (select 1 from MasterDataUse_POSITION u where u.code = trim(old.ZwName));
end;
