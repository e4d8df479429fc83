-- The audit flag of a 派车单 (Logistics_DispatchCarMaster) and, while it is audited, its checker and check date change
-- only through its audit and un-audit, on the audit road (audit_fields_guard).
create trigger Logistics_DispatchCarMaster_AuditRoad after update on Logistics_DispatchCarMaster
    for each row when (old.fbitIsCheck is distinct from new.fbitIsCheck or old.fstrCheckPerson is distinct from new.fstrCheckPerson
                       or old.fdatCheckDate is distinct from new.fdatCheckDate)
    execute function audit_fields_guard('派车单', 'LDC');
