-- The number of a bill in SaleBillMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (SaleBillMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger SaleBillMaster_KeyGuard after update of SSD on SaleBillMaster
when trim(coalesce(old.SSD, '')) <> trim(coalesce(new.SSD, ''))
begin
    select raise_refusal('[BILL_AUDITED] 销售发票:' || trim(old.SSD) || '审核后不能修改单号') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise_refusal('[SSD_IN_USE] 销售发票:' || trim(old.SSD) || '已被收款单调用,不能修改单号,详情:收款单 单号'
                         || (select min(trim(m.SKD)) from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = trim(old.SSD)
                       or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = trim(old.SSD))))
     where trim(coalesce(old.SSD, '')) <> ''
       and exists (select 1 from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = trim(old.SSD)
                       or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = trim(old.SSD)));
end;
