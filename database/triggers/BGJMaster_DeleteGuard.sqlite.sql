-- An audited quotation cannot be deleted ("单据审核后不能删除"), nor one an order names (a line, or
-- a process row of its content): the delete raises "已被订单调用,不好删除".
create trigger BGJMaster_DeleteGuard before delete on BGJMaster
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[BGJ_IN_USE] 已被订单调用,不好删除')
     where trim(coalesce(old.BGJ, '')) <> ''
       and (exists (select 1 from OperationDetail d join OperationMaster o on o.YWD = d.YWD where trim(d.fstr3) = trim(old.BGJ))
            or exists (select 1 from Sale_YWDGx g join OperationMaster o on o.YWD = g.YWD where trim(g.fstrBJD) = trim(old.BGJ)));
end;
