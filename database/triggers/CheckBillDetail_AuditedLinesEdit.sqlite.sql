-- The lines of an audited 盘点单 (CheckBillMaster) stay as its audit booked them: a row of CheckBillDetail
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger CheckBillDetail_AuditedLinesEdit before update on CheckBillDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 盘点单:' || trim(h.PDD) || '已审核,不能修改明细')
      from CheckBillMaster h
     where h.PDD in (old.PDD, trim(old.PDD)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 盘点单:' || trim(h.PDD) || '已审核,不能修改明细')
      from CheckBillMaster h
     where h.PDD in (new.PDD, trim(new.PDD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
