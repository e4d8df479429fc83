-- The number of a bill in Scgl_FaultReport stays while the bill is audited or a follow-up names
-- it, as the bill does (Scgl_FaultReport_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger Scgl_FaultReport_KeyGuard after update of FRN on Scgl_FaultReport
when trim(coalesce(old.FRN, '')) <> trim(coalesce(new.FRN, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 质量事故报告:' || trim(old.FRN) || '审核后不能修改单号');
end;
