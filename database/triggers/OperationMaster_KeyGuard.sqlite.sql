-- The number of a bill in OperationMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (OperationMaster_DeleteGuard, the same checks, on the old value): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger OperationMaster_KeyGuard after update of YWD on OperationMaster
when trim(coalesce(old.YWD, '')) <> trim(coalesce(new.YWD, ''))
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[YWD_IN_USE] 已被工单调用,不好删除')
     where trim(coalesce(old.YWD, '')) <> ''
       and (exists (select 1 from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD where trim(p.fstrYWD) = trim(old.YWD))
            or exists (select 1 from WorkBillMaster w where trim(w.YWD) = trim(old.YWD)));
    select raise(abort, '[YWD_IN_USE] 已被送货单调用,不好删除')
     where trim(coalesce(old.YWD, '')) <> ''
       and (exists (select 1 from OWarehouseMaster o where trim(o.fstr2) = trim(old.YWD))
            or exists (select 1 from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                        where trim(d.fstrDdId) = trim(old.YWD) or (d.fstrSrcType = 'YWD' and trim(d.FstrSrcId) = trim(old.YWD))));
    select raise(abort, '[YWD_IN_USE] 已被退货单调用,不好删除')
     where trim(coalesce(old.YWD, '')) <> ''
       and exists (select 1 from ReOWarehouseMaster r where trim(r.fstr1) = trim(old.YWD));
end;
