-- A saved bill no longer being what its running or granted requests approved: those requests
-- are withdrawn (已消审), their open reply rows closed and a temporary pass taken back, so the
-- next audit hands the bill to approval again. Answers the names of the models withdrawn (one a
-- line), empty when none.
create or replace function approval_bill_changed(p_djh varchar) returns varchar as $$
declare
    q CheckBillRequest;
    answer varchar := '';
begin
    for q in select * from CheckBillRequest r where r.fstrBillNumber = p_djh and r.fstrState in ('审批中', '已批准')
                and r.fstrMasterTable is not null order by r.fintID for update loop
        if q.fstrBillDigest is not null
           and q.fstrBillDigest = approval_bill_digest(q.fstrMasterTable, q.fstrBillNumber, q.fstrStateField) then
            continue;
        end if;
        update Base_SendReplyDetail set fbitClosed = 1
         where fintRequestID = q.fintID and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
        update CheckBillRequest set fstrState = '已消审', fbitTempPass = 0, fdatDone = localtimestamp(0)
         where fintID = q.fintID;
        answer := answer || coalesce(q.fstrMBName, q.MBD) || chr(10);
    end loop;
    return answer;
end
$$ language plpgsql;
