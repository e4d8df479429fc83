-- The number of a bill in REIWarehouseMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (REIWarehouseMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger REIWarehouseMaster_KeyGuard after update of RIW on REIWarehouseMaster
when trim(coalesce(old.RIW, '')) <> trim(coalesce(new.RIW, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 采购退货单:' || trim(old.RIW) || '审核后不能修改单号');
end;
