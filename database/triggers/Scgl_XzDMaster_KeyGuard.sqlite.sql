-- The number of a bill in Scgl_XzDMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (Scgl_XzDMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger Scgl_XzDMaster_KeyGuard after update of XZD on Scgl_XzDMaster
when trim(coalesce(old.XZD, '')) <> trim(coalesce(new.XZD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 内部协作单:' || trim(old.XZD) || '审核后不能修改单号');
end;
