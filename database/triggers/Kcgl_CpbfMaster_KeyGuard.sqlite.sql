-- The number of a bill in Kcgl_CpbfMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (Kcgl_CpbfMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger Kcgl_CpbfMaster_KeyGuard after update of BFD on Kcgl_CpbfMaster
when trim(coalesce(old.BFD, '')) <> trim(coalesce(new.BFD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 成品报废单:' || trim(old.BFD) || '审核后不能修改单号');
end;
