-- An audited purchase order cannot be deleted ("单据审核后不能删除"), nor one a receipt names (in
-- its header or on a line): the delete raises "已生成相对应的入库单,无法删除!".
create trigger StockOrderMaster_DeleteGuard before delete on StockOrderMaster
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[SOD_IN_USE] 已生成相对应的入库单,无法删除!')
     where trim(coalesce(old.SOD, '')) <> ''
       and (exists (select 1 from IWarehouseMaster r where trim(r.fstr3) = trim(old.SOD))
            or exists (select 1 from IWarehouseDetail d join IWarehouseMaster r on r.RKD = d.RKD where trim(d.FstrSrcId) = trim(old.SOD)));
end;
