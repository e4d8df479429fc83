-- The lines of an audited 入库单 (IWarehouseMaster) stay as its audit booked them: a row of IWarehouseDetail
-- under an audited header is not added off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger IWarehouseDetail_AuditedLines before insert on IWarehouseDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 入库单:' || trim(h.RKD) || '已审核,不能增加明细')
      from IWarehouseMaster h
     where h.RKD in (new.RKD, trim(new.RKD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
