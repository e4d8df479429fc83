-- The lines of an audited 成品报废单 (Kcgl_CpbfMaster) stay as its audit booked them: a row of Kcgl_CpbfDetail
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger Kcgl_CpbfDetail_AuditedLines before insert on Kcgl_CpbfDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 成品报废单:' || trim(h.BFD) || '已审核,不能增加明细')
      from Kcgl_CpbfMaster h
     where h.BFD in (new.BFD, trim(new.BFD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
