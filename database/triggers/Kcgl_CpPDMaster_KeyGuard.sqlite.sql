-- The number of a bill in Kcgl_CpPDMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (Kcgl_CpPDMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger Kcgl_CpPDMaster_KeyGuard after update of CCP on Kcgl_CpPDMaster
when trim(coalesce(old.CCP, '')) <> trim(coalesce(new.CCP, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 成品盘点单:' || trim(old.CCP) || '审核后不能修改单号');
end;
