-- The lines of an audited 送货单 (OWarehouseMaster) stay as its audit booked them: a row of OWarehouseDetail
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger OWarehouseDetail_AuditedLines before insert on OWarehouseDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 送货单:' || trim(h.CKD) || '已审核,不能增加明细')
      from OWarehouseMaster h
     where h.CKD in (new.CKD, trim(new.CKD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
