-- The number of a bill in YsYfAdjust stays while the bill is audited or a follow-up names it, as
-- the bill does (YsYfAdjust_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up would
-- go on naming a bill that is gone, and an audited bill's movements and postings a number that no
-- bill bears.
create trigger YsYfAdjust_KeyGuard after update of TJD on YsYfAdjust
when trim(coalesce(old.TJD, '')) <> trim(coalesce(new.TJD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 调整单:' || trim(old.TJD) || '审核后不能修改单号');
end;
