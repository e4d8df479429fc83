-- A deleted open bill takes its approval requests and hand-off rows with it (a later bill
-- drawing the same number starts without approvals); the approvers' open reply rows are closed.
-- Requests recorded for another header table keep theirs.
create or replace function approval_bill_deleted(p_djh varchar, p_master varchar) returns void as $$
begin
    update Base_SendReplyDetail set fbitClosed = 1
     where fintRequestID in (select r.fintID from CheckBillRequest r where r.fstrBillNumber = p_djh
                                and lower(coalesce(r.fstrMasterTable, p_master)) = lower(p_master))
       and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
    delete from CheckBillRequest
     where fstrBillNumber = p_djh and lower(coalesce(fstrMasterTable, p_master)) = lower(p_master);
    delete from Base_CheckTemp where fstrBillNumber = p_djh;
end
$$ language plpgsql;
