-- The lines of an audited 领料单 (DrawMatMaster) stay as its audit booked them: a row of DrawMatDetail
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger DrawMatDetail_AuditedLinesEdit before update on DrawMatDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 领料单:' || trim(h.LLD) || '已审核,不能修改明细')
      from DrawMatMaster h
     where h.LLD in (old.LLD, trim(old.LLD)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 领料单:' || trim(h.LLD) || '已审核,不能修改明细')
      from DrawMatMaster h
     where h.LLD in (new.LLD, trim(new.LLD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
