-- The audit flag of a 转账单 (CwTran) and, while it is audited, its checker and check date change
-- only through its audit and un-audit, on the audit road (audit_fields_guard).
create trigger CwTran_AuditRoad after update on CwTran
    for each row when (old.fbitIsCheck is distinct from new.fbitIsCheck or old.fstrCheckPerson is distinct from new.fstrCheckPerson
                       or old.fdatCheckDate is distinct from new.fdatCheckDate)
    execute function audit_fields_guard('转账单', 'CTD');
