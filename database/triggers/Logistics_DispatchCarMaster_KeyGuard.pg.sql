-- The number of a bill in Logistics_DispatchCarMaster stays while the bill is audited or a follow-
-- up names it, as the bill does (Logistics_DispatchCarMaster_DeleteGuard, the same function): the
-- follow-up would go on naming a bill that is gone, and an audited bill's movements and postings a
-- number that no bill bears.
create trigger Logistics_DispatchCarMaster_KeyGuard after update of LDC on Logistics_DispatchCarMaster
    for each row when (trim(coalesce(old.LDC, '')) is distinct from trim(coalesce(new.LDC, '')))
    execute function audited_bill_delete_guard('LDC');
