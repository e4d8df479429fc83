-- The number of a bill in SaleSettleMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (SaleSettleMaster_DeleteGuard, the same checks, on the old value): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger SaleSettleMaster_KeyGuard after update of SKD on SaleSettleMaster
when trim(coalesce(old.SKD, '')) <> trim(coalesce(new.SKD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除');
end;
