-- The number of a bill in ProductIWMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (ProductIWMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger ProductIWMaster_KeyGuard after update of PKD on ProductIWMaster
when trim(coalesce(old.PKD, '')) <> trim(coalesce(new.PKD, ''))
begin
    select raise_refusal('[BILL_AUDITED] 成品入库单:' || trim(old.PKD) || '审核后不能修改单号') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise_refusal('[PKD_IN_USE] 成品入库单:' || trim(old.PKD) || '已被送货单调用,不能修改单号,详情:送货单 单号'
                         || (select min(trim(o.CKD)) from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                    where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = trim(old.PKD)))
     where trim(coalesce(old.PKD, '')) <> ''
       and exists (select 1 from OWarehouseDetail d join OWarehouseMaster o on o.CKD = d.CKD
                    where d.fstrSrcType = 'PKD' and trim(d.fstrSrcKey) = trim(old.PKD));
end;
