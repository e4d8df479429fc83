-- The lines of an audited 成品盘点单 (Kcgl_CpPDMaster) stay as its audit booked them: a row of Kcgl_CpPDDetail
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger Kcgl_CpPDDetail_AuditedLines before insert on Kcgl_CpPDDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 成品盘点单:' || trim(h.CCP) || '已审核,不能增加明细')
      from Kcgl_CpPDMaster h
     where h.CCP in (new.CCP, trim(new.CCP)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
