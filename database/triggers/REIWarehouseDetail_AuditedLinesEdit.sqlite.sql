-- The lines of an audited 采购退货单 (REIWarehouseMaster) stay as its audit booked them: a row of REIWarehouseDetail
-- under an audited header is not changed off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger REIWarehouseDetail_AuditedLinesEdit before update on REIWarehouseDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 采购退货单:' || trim(h.RIW) || '已审核,不能修改明细')
      from REIWarehouseMaster h
     where h.RIW in (old.RIW, trim(old.RIW)) and coalesce(h.fbitIsCheck, 0) <> 0;
    select raise_refusal('[BILL_LINES_AUDITED] 采购退货单:' || trim(h.RIW) || '已审核,不能修改明细')
      from REIWarehouseMaster h
     where h.RIW in (new.RIW, trim(new.RIW)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
