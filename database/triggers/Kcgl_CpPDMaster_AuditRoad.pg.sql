-- The audit flag of a 成品盘点单 (Kcgl_CpPDMaster) and, while it is audited, its checker and check date change
-- only through its audit and un-audit, on the audit road (audit_fields_guard).
create trigger Kcgl_CpPDMaster_AuditRoad after update on Kcgl_CpPDMaster
    for each row when (old.fbitIsCheck is distinct from new.fbitIsCheck or old.fstrCheckPerson is distinct from new.fstrCheckPerson
                       or old.fdatCheckDate is distinct from new.fdatCheckDate)
    execute function audit_fields_guard('成品盘点单', 'CCP');
