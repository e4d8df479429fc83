-- The number of a bill in CwTran stays while the bill is audited or a follow-up names it, as the
-- bill does (CwTran_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up would go on
-- naming a bill that is gone, and an audited bill's movements and postings a number that no bill
-- bears.
create trigger CwTran_KeyGuard after update of CTD on CwTran
when trim(coalesce(old.CTD, '')) <> trim(coalesce(new.CTD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 转账单:' || trim(old.CTD) || '审核后不能修改单号');
end;
