-- The lines of an audited 采购发票 (Cggl_CgglFareMaster) stay as its audit booked them: a row of Cggl_CgglFareDetail
-- under an audited header is not deleted off the audit road (audit_road(), opened by the audits
-- and the follow-ups that write back into a source bill's lines).
create trigger Cggl_CgglFareDetail_AuditedLinesDelete before delete on Cggl_CgglFareDetail
when not audit_road()
begin
    select raise_refusal('[BILL_LINES_AUDITED] 采购发票:' || trim(h.CFD) || '已审核,不能删除明细')
      from Cggl_CgglFareMaster h
     where h.CFD in (old.CFD, trim(old.CFD)) and coalesce(h.fbitIsCheck, 0) <> 0;
end;
