-- The number of a bill in SaleSettleMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (SaleSettleMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger SaleSettleMaster_KeyGuard after update of SKD on SaleSettleMaster
when trim(coalesce(old.SKD, '')) <> trim(coalesce(new.SKD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 收款单:' || trim(old.SKD) || '审核后不能修改单号');
end;
