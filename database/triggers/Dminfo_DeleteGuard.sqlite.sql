-- A die a job ticket's die row names cannot be deleted: the delete raises "刀模已被系统调用,不好删除".
create trigger Dminfo_DeleteGuard before delete on Dminfo
when trim(coalesce(old.Dmid, '')) <> ''
 and exists (select 1 from WorkBillDMGx where trim(FstrGx) = '刀模' and trim(fstr10) = trim(old.Dmid))
begin
    select raise(abort, '[DIE_IN_USE] 刀模已被系统调用,不好删除');
end;
