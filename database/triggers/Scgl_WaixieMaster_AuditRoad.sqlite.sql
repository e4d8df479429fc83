-- The audit flag of a 发外加工单 (Scgl_WaixieMaster) and, while it is audited, its checker and check date change
-- only through its audit and un-audit: the program's audit opens the audit road on its connection
-- (audit_road(), registered on every connection) while it writes them. A plain clear of the flag
-- would leave the bill's stock movements and postings booked and let it be deleted.
create trigger Scgl_WaixieMaster_AuditRoad after update of fbitIsCheck, fstrCheckPerson, fdatCheckDate on Scgl_WaixieMaster
when not audit_road()
begin
    select raise(abort, '[AUDIT_ROAD] 发外加工单的审核标志只能由审核和消审改变')
     where (coalesce(old.fbitIsCheck, 0) <> 0) <> (coalesce(new.fbitIsCheck, 0) <> 0);
    select raise(abort, '[AUDIT_ROAD] 发外加工单已审核,审核人和审核日期只能由审核和消审改变')
     where coalesce(old.fbitIsCheck, 0) <> 0
       and (trim(coalesce(old.fstrCheckPerson, '')) <> trim(coalesce(new.fstrCheckPerson, ''))
            or coalesce(datetime(old.fdatCheckDate), old.fdatCheckDate, '') <> coalesce(datetime(new.fdatCheckDate), new.fdatCheckDate, ''));
end;
