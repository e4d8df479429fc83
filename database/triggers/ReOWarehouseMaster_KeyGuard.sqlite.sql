-- The number of a bill in ReOWarehouseMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (ReOWarehouseMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger ReOWarehouseMaster_KeyGuard after update of ROW on ReOWarehouseMaster
when trim(coalesce(old.ROW, '')) <> trim(coalesce(new.ROW, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 退货单:' || trim(old.ROW) || '审核后不能修改单号');
end;
