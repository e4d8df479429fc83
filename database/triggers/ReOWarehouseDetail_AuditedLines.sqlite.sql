-- The lines of an audited 退货单 (ReOWarehouseMaster) stay as its audit booked them: a row of ReOWarehouseDetail
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger ReOWarehouseDetail_AuditedLines before insert on ReOWarehouseDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 退货单:' || trim(h.ROW) || '已审核,不能增加明细')
      from ReOWarehouseMaster h
     where h.ROW in (new.ROW, trim(new.ROW)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
