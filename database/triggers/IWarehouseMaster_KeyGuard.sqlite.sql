-- The number of a bill in IWarehouseMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (IWarehouseMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger IWarehouseMaster_KeyGuard after update of RKD on IWarehouseMaster
when trim(coalesce(old.RKD, '')) <> trim(coalesce(new.RKD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 入库单:' || trim(old.RKD) || '审核后不能修改单号');
end;
