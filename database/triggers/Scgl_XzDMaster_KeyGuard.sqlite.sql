-- The number of a bill in Scgl_XzDMaster stays while the bill is audited or a follow-up names it,
-- as the bill does (Scgl_XzDMaster_DeleteGuard, the same checks, on the old value): the follow-up
-- would go on naming a bill that is gone, and an audited bill's movements and postings a number
-- that no bill bears.
create trigger Scgl_XzDMaster_KeyGuard after update of XZD on Scgl_XzDMaster
when trim(coalesce(old.XZD, '')) <> trim(coalesce(new.XZD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除');
end;
