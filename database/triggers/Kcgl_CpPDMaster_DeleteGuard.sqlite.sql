-- An audited finished-goods count cannot be deleted: the delete raises "单据审核后不能删除" (un-audit first).
create trigger Kcgl_CpPDMaster_DeleteGuard before delete on Kcgl_CpPDMaster
when coalesce(old.fbitIsCheck, 0) <> 0
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除');
end;
