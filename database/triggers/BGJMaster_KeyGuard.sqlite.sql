-- The number of a bill in BGJMaster stays while the bill is audited or a follow-up names it, as
-- the bill does (BGJMaster_DeleteGuard, the same checks, on the old value): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger BGJMaster_KeyGuard after update of BGJ on BGJMaster
when trim(coalesce(old.BGJ, '')) <> trim(coalesce(new.BGJ, ''))
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[BGJ_IN_USE] 已被订单调用,不好删除')
     where trim(coalesce(old.BGJ, '')) <> ''
       and (exists (select 1 from OperationDetail d join OperationMaster o on o.YWD = d.YWD where trim(d.fstr3) = trim(old.BGJ))
            or exists (select 1 from Sale_YWDGx g join OperationMaster o on o.YWD = g.YWD where trim(g.fstrBJD) = trim(old.BGJ)));
end;
