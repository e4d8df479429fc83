-- The lines of an audited 成品入库单 (ProductIWMaster) stay as its audit booked them: a row of ProductIWDetail
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger ProductIWDetail_AuditedLinesEdit before update on ProductIWDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 成品入库单:' || trim(h.PKD) || '已审核,不能修改明细')
      from ProductIWMaster h
     where h.PKD in (old.PKD, trim(old.PKD)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 成品入库单:' || trim(h.PKD) || '已审核,不能修改明细')
      from ProductIWMaster h
     where h.PKD in (new.PKD, trim(new.PKD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
