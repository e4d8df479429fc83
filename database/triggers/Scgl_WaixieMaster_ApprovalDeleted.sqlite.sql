-- A bill deleted by any statement does what the window's delete does: its approval requests go
-- and the approvers' open reply rows are closed, so no request of a bill that is gone stays running.
create trigger Scgl_WaixieMaster_ApprovalDeleted after delete on Scgl_WaixieMaster
begin
    update Base_SendReplyDetail set fbitClosed = 1
     where fintRequestID in (select r.fintID from CheckBillRequest r
                              where r.fstrBillNumber = old.WXD and lower(coalesce(r.fstrMasterTable, 'scgl_waixiemaster')) = 'scgl_waixiemaster')
       and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
    delete from CheckBillRequest where fstrBillNumber = old.WXD and lower(coalesce(fstrMasterTable, 'scgl_waixiemaster')) = 'scgl_waixiemaster';
    delete from Base_CheckTemp where fstrBillNumber = old.WXD;
end;
