-- An audited purchase invoice cannot be deleted: the delete raises "单据审核后不能删除" (un-audit first).
create trigger Cggl_CgglFareMaster_DeleteGuard before delete on Cggl_CgglFareMaster
when coalesce(old.fbitIsCheck, 0) <> 0
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除');
end;
