-- A finished-goods receipt a delivery note's line was taken from cannot be deleted: the delete
-- raises "已被送货单调用,不好删除".
create trigger ProductIWMaster_DeleteGuard before delete on ProductIWMaster
when trim(coalesce(old.PKD, '')) <> ''
 and exists (select 1 from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
              where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = trim(old.PKD))
begin
    select raise(abort, '[PKD_IN_USE] 已被送货单调用,不好删除');
end;
