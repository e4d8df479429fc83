-- The number of a bill in StockOrderMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (StockOrderMaster_DeleteGuard, the same checks, on the old value): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger StockOrderMaster_KeyGuard after update of SOD on StockOrderMaster
when trim(coalesce(old.SOD, '')) <> trim(coalesce(new.SOD, ''))
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[SOD_IN_USE] 已生成相对应的入库单,无法删除!')
     where trim(coalesce(old.SOD, '')) <> ''
       and (exists (select 1 from IWarehouseMaster r where trim(r.fstr3) = trim(old.SOD))
            or exists (select 1 from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD where trim(d.FstrSrcId) = trim(old.SOD)));
end;
