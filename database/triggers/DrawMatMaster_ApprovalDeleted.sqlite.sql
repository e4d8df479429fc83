-- A bill deleted by any statement does what the window's delete does: its approval requests go
-- and the approvers' open reply rows are closed, so no request of a bill that is gone stays running.
create trigger DrawMatMaster_ApprovalDeleted after delete on DrawMatMaster
begin
    update Base_SendReplyDetail set fbitClosed = 1
     where fintRequestID in (select r.fintID from CheckBillRequest r
                              where r.fstrBillNumber = old.LLD and lower(coalesce(r.fstrMasterTable, 'drawmatmaster')) = 'drawmatmaster')
       and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
    delete from CheckBillRequest where fstrBillNumber = old.LLD and lower(coalesce(fstrMasterTable, 'drawmatmaster')) = 'drawmatmaster';
    delete from Base_CheckTemp where fstrBillNumber = old.LLD;
end;
