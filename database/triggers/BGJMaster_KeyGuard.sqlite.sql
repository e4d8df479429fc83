-- The number of a bill in BGJMaster stays while the bill is audited or a follow-up names it, as
-- the bill does (BGJMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up would go
-- on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger BGJMaster_KeyGuard after update of BGJ on BGJMaster
when trim(coalesce(old.BGJ, '')) <> trim(coalesce(new.BGJ, ''))
begin
    select raise_refusal('[BILL_AUDITED] 报价单:' || trim(old.BGJ) || '审核后不能修改单号') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BGJ_IN_USE] 报价单:' || trim(old.BGJ) || '已被销售订单调用,不能修改单号,详情:销售订单 单号'
                         || coalesce((select min(trim(o.YWD)) from OperationDetail d join OperationMaster o on o.YWD = d.YWD where trim(d.fstr3) = trim(old.BGJ)),
                                  (select min(trim(o.YWD)) from Sale_YWDGx g join OperationMaster o on o.YWD = g.YWD where trim(g.fstrBJD) = trim(old.BGJ))))
     where trim(coalesce(old.BGJ, '')) <> ''
       and (exists (select 1 from OperationDetail d join OperationMaster o on o.YWD = d.YWD where trim(d.fstr3) = trim(old.BGJ))
            or exists (select 1 from Sale_YWDGx g join OperationMaster o on o.YWD = g.YWD where trim(g.fstrBJD) = trim(old.BGJ)));
end;
