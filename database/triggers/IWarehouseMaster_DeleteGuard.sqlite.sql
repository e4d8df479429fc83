-- An audited purchase or outsourcing receipt cannot be deleted: the delete raises "单据审核后不能删除" (un-audit first).
create trigger IWarehouseMaster_DeleteGuard before delete on IWarehouseMaster
when coalesce(old.fbitIsCheck, 0) <> 0
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除');
end;
