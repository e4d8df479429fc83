-- The lines of an audited 发外加工单 (Scgl_WaixieMaster) stay as its audit booked them: a row of Scgl_WaixieDetail
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger Scgl_WaixieDetail_AuditedLines before insert on Scgl_WaixieDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 发外加工单:' || trim(h.WXD) || '已审核,不能增加明细')
      from Scgl_WaixieMaster h
     where h.WXD in (new.WXD, trim(new.WXD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
