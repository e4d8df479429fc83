-- The lines of an audited 成品盘点单 (Kcgl_CpPDMaster) stay as its audit booked them: a row of Kcgl_CpPDDetail
-- under an audited header is not deleted off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger Kcgl_CpPDDetail_AuditedLinesDelete before delete on Kcgl_CpPDDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 成品盘点单:' || trim(h.CCP) || '已审核,不能删除明细')
      from Kcgl_CpPDMaster h
     where h.CCP in (old.CCP, trim(old.CCP)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
