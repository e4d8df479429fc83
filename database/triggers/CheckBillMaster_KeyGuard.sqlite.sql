-- The number of a bill in CheckBillMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (CheckBillMaster_DeleteGuard, the same checks, on the old value): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger CheckBillMaster_KeyGuard after update of PDD on CheckBillMaster
when trim(coalesce(old.PDD, '')) <> trim(coalesce(new.PDD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除');
end;
