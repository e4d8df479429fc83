-- The number of a bill in OWarehouseMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (OWarehouseMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger OWarehouseMaster_KeyGuard after update of CKD on OWarehouseMaster
when trim(coalesce(old.CKD, '')) <> trim(coalesce(new.CKD, ''))
begin
    select raise_refusal('[BILL_AUDITED] 送货单:' || trim(old.CKD) || '审核后不能修改单号') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise_refusal('[CKD_IN_USE] 送货单:' || trim(old.CKD) || '已被销售发票调用,不能修改单号,详情:销售发票 单号'
                         || (select min(trim(m.SSD)) from SaleBillDetail d join SaleBillMaster m on m.SSD = d.SSD where trim(d.fstrSrcId) = trim(old.CKD)))
     where trim(coalesce(old.CKD, '')) <> ''
       and exists (select 1 from SaleBillDetail d join SaleBillMaster m on m.SSD = d.SSD where trim(d.fstrSrcId) = trim(old.CKD));
    select raise_refusal('[CKD_IN_USE] 送货单:' || trim(old.CKD) || '已被收款单调用,不能修改单号,详情:收款单 单号'
                         || (select min(trim(m.SKD)) from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = trim(old.CKD)
                       or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = trim(old.CKD))))
     where trim(coalesce(old.CKD, '')) <> ''
       and exists (select 1 from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = trim(old.CKD)
                       or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = trim(old.CKD)));
    select raise_refusal('[CKD_IN_USE] 送货单:' || trim(old.CKD) || '已被退货单调用,不能修改单号,详情:退货单 单号'
                         || coalesce((select min(trim(r.ROW)) from ReOWarehouseMaster r where trim(r.fstrSrcId) = trim(old.CKD)),
                                  (select min(trim(r.ROW)) from ReOWarehouseDetail d join ReOWarehouseMaster r on r.ROW = d.ROW where trim(d.fstrSrcId) = trim(old.CKD))))
     where trim(coalesce(old.CKD, '')) <> ''
       and (exists (select 1 from ReOWarehouseMaster r where trim(r.fstrSrcId) = trim(old.CKD))
            or exists (select 1 from ReOWarehouseDetail d join ReOWarehouseMaster r on r.ROW = d.ROW where trim(d.fstrSrcId) = trim(old.CKD)));
    select raise_refusal('[CKD_IN_USE] 送货单:' || trim(old.CKD) || '已被派车单调用,不能修改单号,详情:派车单 单号'
                         || (select min(trim(m.LDC)) from Logistics_DispatchCarDetail d join Logistics_DispatchCarMaster m on m.LDC = d.LDC
                    where trim(d.fstrSrcID) = trim(old.CKD)))
     where trim(coalesce(old.CKD, '')) <> ''
       and exists (select 1 from Logistics_DispatchCarDetail d join Logistics_DispatchCarMaster m on m.LDC = d.LDC
                    where trim(d.fstrSrcID) = trim(old.CKD));
end;
