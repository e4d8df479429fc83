-- The number of a bill in StockOrderMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (StockOrderMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger StockOrderMaster_KeyGuard after update of SOD on StockOrderMaster
when trim(coalesce(old.SOD, '')) <> trim(coalesce(new.SOD, ''))
begin
    select raise_refusal('[BILL_AUDITED] 采购订单:' || trim(old.SOD) || '审核后不能修改单号') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise_refusal('[SOD_IN_USE] 采购订单:' || trim(old.SOD) || '已被入库单调用,不能修改单号,详情:入库单 单号'
                         || coalesce((select min(trim(r.RKD)) from IWarehouseMaster r where trim(r.fstr3) = trim(old.SOD)),
                                  (select min(trim(r.RKD)) from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD where trim(d.FstrSrcId) = trim(old.SOD))))
     where trim(coalesce(old.SOD, '')) <> ''
       and (exists (select 1 from IWarehouseMaster r where trim(r.fstr3) = trim(old.SOD))
            or exists (select 1 from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD where trim(d.FstrSrcId) = trim(old.SOD)));
end;
