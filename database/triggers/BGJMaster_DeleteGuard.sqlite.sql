-- A quotation an order names cannot be deleted: the delete raises "已被订单调用,不好删除".
create trigger BGJMaster_DeleteGuard before delete on BGJMaster
when trim(coalesce(old.BGJ, '')) <> ''
 and exists (select 1 from OperationDetail d join OperationMaster o on o.YWD = d.YWD where trim(d.fstr3) = trim(old.BGJ))
begin
    select raise(abort, '[BGJ_IN_USE] 已被订单调用,不好删除');
end;
