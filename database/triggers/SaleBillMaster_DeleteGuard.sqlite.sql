-- An audited invoice cannot be deleted ("单据审核后不能删除"), nor one a receipt names: the delete
-- raises "已被收款单调用,不好删除".
create trigger SaleBillMaster_DeleteGuard before delete on SaleBillMaster
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除') where coalesce(old.fbitIsCheck, 0) <> 0;
    select raise(abort, '[SSD_IN_USE] 已被收款单调用,不好删除')
     where trim(coalesce(old.SSD, '')) <> ''
       and exists (select 1 from SaleSettleDetail d join SaleSettleMaster m on m.SKD = d.SKD
                    where trim(d.fstrSrcId) = trim(old.SSD)
                       or (trim(d.fstr4) in ('预收款', '期初预付') and trim(d.fstrMemo) = trim(old.SSD)));
end;
