-- A sales order a job ticket names cannot be deleted: the delete raises "已被工单调用,不好删除".
create trigger OperationMaster_DeleteGuard before delete on OperationMaster
when trim(coalesce(old.YWD, '')) <> ''
 and exists (select 1 from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD where trim(p.fstrYWD) = trim(old.YWD))
begin
    select raise(abort, '[YWD_IN_USE] 已被工单调用,不好删除');
end;
