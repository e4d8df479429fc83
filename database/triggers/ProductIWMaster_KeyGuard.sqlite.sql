-- The number of a bill in ProductIWMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (ProductIWMaster_DeleteGuard, the same checks, on the old value): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger ProductIWMaster_KeyGuard after update of PKD on ProductIWMaster
when trim(coalesce(old.PKD, '')) <> trim(coalesce(new.PKD, ''))
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[PKD_IN_USE] 已被送货单调用,不好删除')
     where trim(coalesce(old.PKD, '')) <> ''
       and exists (select 1 from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                    where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = trim(old.PKD));
end;
