-- The number of a bill in WorkBillMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (WorkBillMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger WorkBillMaster_KeyGuard after update of GZD on WorkBillMaster
when trim(coalesce(old.GZD, '')) <> trim(coalesce(new.GZD, ''))
begin
    select raise_refusal('[BILL_AUDITED] 工单:' || trim(old.GZD) || '审核后不能修改单号') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise_refusal('[GZD_DELIVERED] 工单:' || trim(old.GZD) || '已经送货,不能修改单号,详情:送货单 单号'
                         || (select min(trim(m.CKD)) from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD where trim(d.FstrSrcId) = trim(old.GZD)))
     where trim(coalesce(old.GZD, '')) <> ''
       and exists (select 1 from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD where trim(d.FstrSrcId) = trim(old.GZD));
    select raise_refusal('[GZD_OUTPUT] 工单:' || trim(old.GZD) || '已上报产量,不能修改单号,详情:产量上报 单号'
                         || (select min(trim(q.wwd)) from WorkerQty q where trim(q.FstrTeamID) = trim(old.GZD)))
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from WorkerQty q where trim(q.FstrTeamID) = trim(old.GZD));
    select raise_refusal('[GZD_FOLLOW_UP] 工单:' || trim(old.GZD) || '已被成品入库单调用,不能修改单号,详情:成品入库单 单号'
                         || (select min(trim(d.PKD)) from ProductIWDetail d where trim(d.fstr1) = trim(old.GZD)))
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from ProductIWDetail d where trim(d.fstr1) = trim(old.GZD));
    select raise_refusal('[GZD_FOLLOW_UP] 工单:' || trim(old.GZD) || '已被领料单调用,不能修改单号,详情:领料单 单号'
                         || (select min(trim(d.LLD)) from DrawMatDetail d where trim(d.fdstr1) = trim(old.GZD)))
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from DrawMatDetail d where trim(d.fdstr1) = trim(old.GZD));
    select raise_refusal('[GZD_FOLLOW_UP] 工单:' || trim(old.GZD) || '已被发外加工单调用,不能修改单号,详情:发外加工单 单号'
                         || (select min(trim(d.WXD)) from Scgl_WaixieDetail d where trim(d.fstrSrcId) = trim(old.GZD)))
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from Scgl_WaixieDetail d where trim(d.fstrSrcId) = trim(old.GZD));
    select raise_refusal('[GZD_FOLLOW_UP] 工单:' || trim(old.GZD) || '已被派工单调用,不能修改单号,详情:派工单 单号'
                         || (select min(trim(d.SWK)) from Scgl_SendWorkerDetail d where trim(d.fstrBianHao) = trim(old.GZD)))
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from Scgl_SendWorkerDetail d where trim(d.fstrBianHao) = trim(old.GZD));
    select raise_refusal('[GZD_FOLLOW_UP] 工单:' || trim(old.GZD) || '已被质量事故报告调用,不能修改单号,详情:质量事故报告 单号'
                         || (select min(trim(r.FRN)) from Scgl_FaultReport r where trim(r.fstrTechnicBillNo) = trim(old.GZD)))
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from Scgl_FaultReport r where trim(r.fstrTechnicBillNo) = trim(old.GZD));
    select raise_refusal('[GZD_FOLLOW_UP] 工单:' || trim(old.GZD) || '已被付款单调用,不能修改单号,详情:付款单 单号'
                         || (select min(trim(p.FKD)) from StockSettleMaster p where trim(p.fstrFKD) = trim(old.GZD)))
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from StockSettleMaster p where trim(p.fstrFKD) = trim(old.GZD));
    select raise_refusal('[GZD_FOLLOW_UP] 工单:' || trim(old.GZD) || '已被内部协作单调用,不能修改单号,详情:内部协作单 单号'
                         || (select min(trim(x.XZD)) from Scgl_XzDMaster x where trim(x.fstr2) = trim(old.GZD)))
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from Scgl_XzDMaster x where trim(x.fstr2) = trim(old.GZD));
end;
