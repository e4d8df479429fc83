-- A sales order a job ticket or a delivery note names cannot be deleted: the delete raises
-- "已被工单调用,不好删除" ("已被送货单调用,不好删除").
create trigger OperationMaster_DeleteGuard before delete on OperationMaster
when trim(coalesce(old.YWD, '')) <> ''
begin
    select raise(abort, '[YWD_IN_USE] 已被工单调用,不好删除')
     where exists (select 1 from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD where trim(p.fstrYWD) = trim(old.YWD));
    select raise(abort, '[YWD_IN_USE] 已被送货单调用,不好删除')
     where exists (select 1 from OWarehouseMaster o where trim(o.fstr2) = trim(old.YWD))
        or exists (select 1 from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                    where trim(d.fstrDdId) = trim(old.YWD) or (d.fstrSrcType = 'YWD' and trim(d.FstrSrcId) = trim(old.YWD)));
end;
