-- The number of a bill in CheckBillMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (CheckBillMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger CheckBillMaster_KeyGuard after update of PDD on CheckBillMaster
when trim(coalesce(old.PDD, '')) <> trim(coalesce(new.PDD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 盘点单:' || trim(old.PDD) || '审核后不能修改单号');
end;
