-- A bill deleted by any statement does what the window's delete does: its approval requests go
-- and the approvers' open reply rows are closed, so no request of a bill that is gone stays running.
create trigger Cggl_CgglFareMaster_ApprovalDeleted after delete on Cggl_CgglFareMaster
begin
    update Base_SendReplyDetail set fbitClosed = 1
     where fintRequestID in (select r.fintID from CheckBillRequest r
                              where r.fstrBillNumber = old.CFD and lower(coalesce(r.fstrMasterTable, 'cggl_cgglfaremaster')) = 'cggl_cgglfaremaster')
       and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
    delete from CheckBillRequest where fstrBillNumber = old.CFD and lower(coalesce(fstrMasterTable, 'cggl_cgglfaremaster')) = 'cggl_cgglfaremaster';
    delete from Base_CheckTemp where fstrBillNumber = old.CFD;
end;
