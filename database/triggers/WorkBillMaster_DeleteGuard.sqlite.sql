-- An audited job ticket (finished) cannot be deleted ("单据审核后不能删除": un-audit first), nor one a
-- delivery line, reported output or another follow-up bill names (a finished-goods receipt,
-- requisition or return, outsourcing order, dispatch note, quality accident report, staff payment
-- or inside-cooperation bill): the same refusal as job_ticket_delete_refusal on the server, and as
-- the ticket windows' checks before (TicketFollowUpRefusal).
create trigger WorkBillMaster_DeleteGuard before delete on WorkBillMaster
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[GZD_DELIVERED] 已经送货,不好删除')
     where trim(coalesce(old.GZD, '')) <> ''
       and exists (select 1 from OWarehouseDetail d join OWarehouseMaster m on m.CKD = d.CKD where trim(d.FstrSrcId) = trim(old.GZD));
    select raise(abort, '[GZD_OUTPUT] 已上报产量,不好删除')
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from WorkerQty q where trim(q.FstrTeamID) = trim(old.GZD));
    select raise(abort, '[GZD_FOLLOW_UP] 单据已被成品入库单调用,不好删除')
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from ProductIWDetail d where trim(d.fstr1) = trim(old.GZD));
    select raise(abort, '[GZD_FOLLOW_UP] 单据已被领料单调用,不好删除')
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from DrawMatDetail d where trim(d.fdstr1) = trim(old.GZD));
    select raise(abort, '[GZD_FOLLOW_UP] 单据已被发外加工单调用,不好删除')
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from Scgl_WaixieDetail d where trim(d.fstrSrcId) = trim(old.GZD));
    select raise(abort, '[GZD_FOLLOW_UP] 单据已被派工单调用,不好删除')
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from Scgl_SendWorkerDetail d where trim(d.fstrBianHao) = trim(old.GZD));
    select raise(abort, '[GZD_FOLLOW_UP] 单据已被质量事故报告调用,不好删除')
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from Scgl_FaultReport r where trim(r.fstrTechnicBillNo) = trim(old.GZD));
    select raise(abort, '[GZD_FOLLOW_UP] 单据已被付款单调用,不好删除')
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from StockSettleMaster p where trim(p.fstrFKD) = trim(old.GZD));
    select raise(abort, '[GZD_FOLLOW_UP] 单据已被内部协作单调用,不好删除')
     where trim(coalesce(old.GZD, '')) <> '' and exists (select 1 from Scgl_XzDMaster x where trim(x.fstr2) = trim(old.GZD));
end;
