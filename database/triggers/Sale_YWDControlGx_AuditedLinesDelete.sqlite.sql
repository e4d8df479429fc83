-- The lines of an audited 销售订单 (OperationMaster) stay as its audit booked them: a row of Sale_YWDControlGx
-- under an audited header is not deleted off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger Sale_YWDControlGx_AuditedLinesDelete before delete on Sale_YWDControlGx
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 销售订单:' || trim(h.YWD) || '已审核,不能删除明细')
      from OperationMaster h
     where h.YWD in (old.YWD, trim(old.YWD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
