-- An audited adjustment cannot be deleted: the delete raises "单据审核后不能删除" (un-audit first).
create trigger YsYfAdjust_DeleteGuard before delete on YsYfAdjust
when coalesce(old.fbitIsCheck, 0) <> 0
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除');
end;
