-- An audited finished-goods receipt cannot be deleted ("单据审核后不能删除"), nor one a delivery
-- note line was made from: the delete raises "已被送货单调用,不好删除".
create trigger ProductIWMaster_DeleteGuard before delete on ProductIWMaster
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[PKD_IN_USE] 已被送货单调用,不好删除')
     where trim(coalesce(old.PKD, '')) <> ''
       and exists (select 1 from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                    where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = trim(old.PKD));
end;
