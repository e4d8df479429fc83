-- The number of a bill in DrawMatMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (DrawMatMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger DrawMatMaster_KeyGuard after update of LLD on DrawMatMaster
when trim(coalesce(old.LLD, '')) <> trim(coalesce(new.LLD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 领料单:' || trim(old.LLD) || '审核后不能修改单号');
end;
