-- The number of a bill in OWarehouseMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (OWarehouseMaster_DeleteGuard, the same checks, on the old value): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger OWarehouseMaster_KeyGuard after update of CKD on OWarehouseMaster
when trim(coalesce(old.CKD, '')) <> trim(coalesce(new.CKD, ''))
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[CKD_IN_USE] 已被销售发票调用,不好删除')
     where trim(coalesce(old.CKD, '')) <> ''
       and exists (select 1 from SaleBillDetail d join SaleBillMaster m on m.SSD = d.SSD where trim(d.fstrSrcId) = trim(old.CKD));
    select raise(abort, '[CKD_IN_USE] 已被收款单调用,不好删除')
     where trim(coalesce(old.CKD, '')) <> ''
       and exists (select 1 from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = trim(old.CKD)
                       or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = trim(old.CKD)));
    select raise(abort, '[CKD_IN_USE] 已被退货单调用,不好删除')
     where trim(coalesce(old.CKD, '')) <> ''
       and (exists (select 1 from ReOWarehouseMaster r where trim(r.fstrSrcId) = trim(old.CKD))
            or exists (select 1 from ReOWarehouseDetail d join ReOWarehouseMaster r on r.ROW = d.ROW where trim(d.fstrSrcId) = trim(old.CKD)));
    select raise(abort, '[CKD_IN_USE] 已被派车单调用,不好删除')
     where trim(coalesce(old.CKD, '')) <> ''
       and exists (select 1 from Logistics_DispatchCarDetail d join Logistics_DispatchCarMaster m on m.LDC = d.LDC
                    where trim(d.fstrSrcID) = trim(old.CKD));
end;
