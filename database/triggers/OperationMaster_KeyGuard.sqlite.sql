-- The number of a bill in OperationMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (OperationMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger OperationMaster_KeyGuard after update of YWD on OperationMaster
when trim(coalesce(old.YWD, '')) <> trim(coalesce(new.YWD, ''))
begin
    select raise_refusal('[BILL_AUDITED] 销售订单:' || trim(old.YWD) || '审核后不能修改单号') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise_refusal('[YWD_IN_USE] 销售订单:' || trim(old.YWD) || '已被工单调用,不能修改单号,详情:工单 单号'
                         || coalesce((select min(trim(w.GZD)) from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD where trim(p.fstrYWD) = trim(old.YWD)),
                                  (select min(trim(w.GZD)) from WorkBillMaster w where trim(w.YWD) = trim(old.YWD))))
     where trim(coalesce(old.YWD, '')) <> ''
       and (exists (select 1 from WorkbillProduct p join WorkBillMaster w on w.GZD = p.GZD where trim(p.fstrYWD) = trim(old.YWD))
            or exists (select 1 from WorkBillMaster w where trim(w.YWD) = trim(old.YWD)));
    select raise_refusal('[YWD_IN_USE] 销售订单:' || trim(old.YWD) || '已被送货单调用,不能修改单号,详情:送货单 单号'
                         || coalesce((select min(trim(o.CKD)) from OWarehouseMaster o where trim(o.fstr2) = trim(old.YWD)),
                                  (select min(trim(o.CKD)) from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                        where trim(d.fstrDdId) = trim(old.YWD) or (d.fstrSrcType = 'YWD' and trim(d.FstrSrcId) = trim(old.YWD)))))
     where trim(coalesce(old.YWD, '')) <> ''
       and (exists (select 1 from OWarehouseMaster o where trim(o.fstr2) = trim(old.YWD))
            or exists (select 1 from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                        where trim(d.fstrDdId) = trim(old.YWD) or (d.fstrSrcType = 'YWD' and trim(d.FstrSrcId) = trim(old.YWD))));
    select raise_refusal('[YWD_IN_USE] 销售订单:' || trim(old.YWD) || '已被退货单调用,不能修改单号,详情:退货单 单号'
                         || (select min(trim(r.ROW)) from ReOWarehouseMaster r where trim(r.fstr1) = trim(old.YWD)))
     where trim(coalesce(old.YWD, '')) <> ''
       and exists (select 1 from ReOWarehouseMaster r where trim(r.fstr1) = trim(old.YWD));
end;
