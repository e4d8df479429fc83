-- An audited payment cannot be deleted: the delete raises "单据审核后不能删除" (un-audit first).
create trigger StockSettleMaster_DeleteGuard before delete on StockSettleMaster
when coalesce(old.fbitIsCheck, 0) <> 0
begin
    select raise(abort, '[BILL_AUDITED] 单据审核后不能删除');
end;
