-- The number of a bill in Logistics_DispatchCarMaster stays while the bill is audited or a follow-
-- up names it, as the bill does (Logistics_DispatchCarMaster_DeleteGuard, the same checks, on the
-- old value): the follow-up would go on naming a bill that is gone, and an audited bill's
-- movements and postings a number that no bill bears.
create trigger Logistics_DispatchCarMaster_KeyGuard after update of LDC on Logistics_DispatchCarMaster
when trim(coalesce(old.LDC, '')) <> trim(coalesce(new.LDC, ''))
 and (coalesce(old.fbitIsCheck, 0) <> 0)
begin
    select raise_refusal('[BILL_AUDITED] 派车单:' || trim(old.LDC) || '审核后不能修改单号');
end;
