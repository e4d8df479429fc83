-- A message of the approval workflow from p_from to the users p_to (ids):
-- the sender's copy and one copy per user, kind p_kind ("2" request, "3"
-- result), with one bill row: the requester (id and name), the bill's number, date and
-- customer or supplier. Answers the message number.
create or replace function approval_message(p_kind varchar, p_from varchar, p_from_id varchar, p_to integer[], p_title varchar,
                                 p_text text, p_req CheckBillRequest, p_state varchar) returns varchar as $$
declare
    smd varchar;
    head jsonb := approval_bill_head(p_req.fstrMasterTable, p_req.fstrBillNumber);
begin
    select g.maxdjh into smd from Getmaxdjh('SMD') g;
    insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr1, fstr2, fstr3, fstr4, fstr5,
                                    fdbl1, fdbl2, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy, fstrOwnerID)
    values (smd, p_title, '普通级', p_text, p_req.fstrKindName, p_req.fstrBillNumber, p_from, p_state, p_kind, 0, 1,
            '', p_from, localtimestamp(0), 1, nullif(trim(coalesce(p_from_id, '')), ''));
    insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr1, fstr2, fstr3, fstr4, fstr5,
                                    fdbl1, fdbl2, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy, fstrOwnerID)
    select smd, p_title, '普通级', p_text, p_req.fstrKindName, p_req.fstrBillNumber, u.UserName, p_state, p_kind, 0, 1,
           '', p_from, localtimestamp(0), 0, u.IdUser::varchar
      from UserTable u where u.IdUser = any(p_to);
    insert into Base_SendDataDetail (SMD, fintOrder, fstrSendUserID, fstrSendUser, fstrBillNumber, FDatBillDate, fstrToName,
                                     fstrMingXi, fstr2, fstr4)
    values (smd, 1, p_req.fstrRequesterID, left(p_req.fstrRequester, 50), p_req.fstrBillNumber,
            case when head ->> 'fdatmakedate' ~ '^\d{4}-\d\d-\d\d' then (head ->> 'fdatmakedate')::timestamp(0) end,
            left(coalesce(head ->> 'fstrcustomername', head ->> 'fstrsupplyname'), 50),
            left(p_text, 200), p_req.fstrKindName, p_req.fstrMBName);
    return smd;
end
$$ language plpgsql;
