-- The number of a bill in SaleBillMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (SaleBillMaster_DeleteGuard, the same checks, on the old value): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger SaleBillMaster_KeyGuard after update of SSD on SaleBillMaster
when trim(coalesce(old.SSD, '')) <> trim(coalesce(new.SSD, ''))
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[SSD_IN_USE] 已被收款单调用,不好删除')
     where trim(coalesce(old.SSD, '')) <> ''
       and exists (select 1 from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = trim(old.SSD)
                       or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = trim(old.SSD)));
end;
