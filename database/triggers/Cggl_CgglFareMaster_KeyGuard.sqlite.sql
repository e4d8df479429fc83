-- The number of a bill in Cggl_CgglFareMaster stays while the bill is audited or a follow-up names
-- it, as the bill does (Cggl_CgglFareMaster_DeleteGuard, the same checks, on the old value, with the
-- change's own text naming the bill and the later bill): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger Cggl_CgglFareMaster_KeyGuard after update of CFD on Cggl_CgglFareMaster
when trim(coalesce(old.CFD, '')) <> trim(coalesce(new.CFD, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 采购发票:' || trim(old.CFD) || '审核后不能修改单号');
end;
