-- The number of a bill in StockSettleMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (StockSettleMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger StockSettleMaster_KeyGuard after update of FKD on StockSettleMaster
when trim(coalesce(old.FKD, '')) <> trim(coalesce(new.FKD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 付款单:' || trim(old.FKD) || '审核后不能修改单号');
end;
