-- The number of a bill in Scgl_WaixieMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (Scgl_WaixieMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger Scgl_WaixieMaster_KeyGuard after update of WXD on Scgl_WaixieMaster
when trim(coalesce(old.WXD, '')) <> trim(coalesce(new.WXD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 发外加工单:' || trim(old.WXD) || '审核后不能修改单号');
end;
