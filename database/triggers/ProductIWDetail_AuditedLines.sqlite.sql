-- The lines of an audited 成品入库单 (ProductIWMaster) stay as its audit booked them: a row of ProductIWDetail
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger ProductIWDetail_AuditedLines before insert on ProductIWDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 成品入库单:' || trim(h.PKD) || '已审核,不能增加明细')
      from ProductIWMaster h
     where h.PKD in (new.PKD, trim(new.PKD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
