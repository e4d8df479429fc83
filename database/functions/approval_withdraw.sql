-- An un-audited bill may be changed, so what was approved no longer stands: its
-- requests are withdrawn (已消审) and their open reply rows closed, and the next
-- audit asks the models again.
create or replace function approval_withdraw(p_djh varchar) returns void as $$
begin
    update Base_SendReplyDetail set fbitClosed = 1
     where fintRequestID in (select r.fintID from CheckBillRequest r where r.fstrBillNumber = p_djh)
       and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
    update CheckBillRequest set fstrState = '已消审', fbitTempPass = 0, fdatDone = localtimestamp(0)
     where fstrBillNumber = p_djh and fstrState <> '已消审';
end
$$ language plpgsql;
