-- The answers, as before, with the result message sent from the answering user by id. An answer
-- about a bill changed since its hand-off is recorded, but the request goes back to waiting for
-- a new hand-off (待送审) and the requester is told; the last approval audits the bill with the
-- approver as its checker. When that audit refuses the bill the answer stays recorded and
-- returnstr says so and why ("已批准,但单据审核未通过: " and the reason), the text the answer
-- window shows; the requester's result message carries the same line. Empty otherwise.
create or replace function SP_SYSTEM_RePlayCheckMsg(loginname varchar, djh varchar, smd varchar, jdid varchar, mbid varchar,
                                         "check" varchar, memo varchar, out return_value integer,
                                         out returnstr varchar) as $$
declare
    rr Base_SendReplyDetail;
    q CheckBillRequest;
    yes integer;
    nxt integer;
    res varchar;
    who integer[];
    u UserTable;
    audit record;
begin
    returnstr := '';
    if coalesce("check", '') not in ('0', '1') then
        raise exception '[APPROVAL_ANSWER] 请选择回答';
    end if;
    u := approval_user(loginname);
    -- The bill's header first, then its request, then the reply row: the order a save of the
    -- bill locks them (and the audit the last yes runs locks the header again), so an answer and
    -- a save of the same bill at once wait for each other instead of deadlocking.
    perform approval_lock_bill(b.fstrMasterTable, b.fstrBillNumber)
       from Base_SendReplyDetail r join CheckBillRequest b on b.fintID = r.fintRequestID
      where r.SMD = SP_SYSTEM_RePlayCheckMsg.smd and r.fstrAnswer is null and coalesce(r.fbitClosed, 0) = 0
        and r.fstrToUserID = u.IdUser::varchar;
    perform 1 from CheckBillRequest b
     where b.fintID in (select r.fintRequestID from Base_SendReplyDetail r
                         where r.SMD = SP_SYSTEM_RePlayCheckMsg.smd and r.fstrToUserID = u.IdUser::varchar)
       for update;
    select r.* into rr from Base_SendReplyDetail r
     where r.SMD = SP_SYSTEM_RePlayCheckMsg.smd and r.fstrAnswer is null and coalesce(r.fbitClosed, 0) = 0
       and r.fstrToUserID = u.IdUser::varchar
     order by r.fintOrder limit 1 for update;
    if not found then
        raise exception '[APPROVAL_NOT_HOLDER] 您没有此消息待回复的审批';
    end if;
    update Base_SendReplyDetail set fstrAnswer = "check", fstrReplyUser = u.UserName, fdatReply = localtimestamp(0),
           fstrMemo = left(SP_SYSTEM_RePlayCheckMsg.memo, 200)
     where fintID = rr.fintID;
    select * into q from CheckBillRequest where fintID = rr.fintRequestID for update;
    if not found or q.fstrState <> '审批中' then
        return_value := 0;
        return;
    end if;
    who := array(select t.IdUser from UserTable t where t.IdUser::varchar = q.fstrRequesterID);
    if q.fstrMasterTable is not null and q.fstrBillDigest is distinct from approval_bill_digest(q.fstrMasterTable, q.fstrBillNumber, q.fstrStateField) then
        update CheckBillRequest set fstrState = '待送审', fbitTempPass = 0, fdatDone = localtimestamp(0)
         where fintID = q.fintID;
        update Base_SendReplyDetail set fbitClosed = 1
         where fintRequestID = q.fintID and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
        res := approval_message('3', u.UserName, u.IdUser::varchar, who,
                                '单据已修改,需重新送审:' || coalesce(q.fstrKindName, '') || ' ' || q.fstrBillNumber,
                                coalesce(q.fstrMBName, '') || ' ' || u.UserName || ': ' || coalesce(memo, ''), q, '待送审');
        return_value := 0;
        return;
    end if;
    if "check" = '0' then
        update CheckBillRequest set fstrState = '未批准', fdatDone = localtimestamp(0) where fintID = q.fintID;
        update Base_SendReplyDetail set fbitClosed = 1
         where fintRequestID = q.fintID and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
        res := approval_message('3', u.UserName, u.IdUser::varchar, who, '审批未通过:' || coalesce(q.fstrKindName, '') || ' ' || q.fstrBillNumber,
                                coalesce(rr.fstrJdName, '') || ' ' || u.UserName || ': ' || coalesce(memo, ''), q, '未批准');
        return_value := 0;
        return;
    end if;
    select count(distinct r.fstrToUserID) into yes from Base_SendReplyDetail r
     where r.fintRequestID = q.fintID and r.SMD = rr.SMD and r.fstrAnswer = '1';
    if yes < coalesce(rr.fintNeed, 1) then
        return_value := 0;
        return;
    end if;
    update Base_SendReplyDetail set fbitClosed = 1
     where fintRequestID = q.fintID and fintLevel = rr.fintLevel and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
    nxt := approval_next_level(q.MBD, rr.fintLevel);
    if nxt is not null then
        perform approval_send_phase(q.fintID, nxt);
        return_value := 0;
        return;
    end if;
    update CheckBillRequest set fstrState = '已批准', fdatDone = localtimestamp(0) where fintID = q.fintID
    returning * into q;
    if not exists (select 1 from CheckBillRequest r where r.fstrBillNumber = q.fstrBillNumber
                      and r.fstrState in ('审批中', '未批准')) then
        select * into audit from approval_run_audit(q, u.UserName);
        if audit.returnstr <> '' then
            returnstr := '已批准,但单据审核未通过: ' || audit.returnstr;
        end if;
    end if;
    res := approval_message('3', u.UserName, u.IdUser::varchar, who, '审批通过:' || coalesce(q.fstrKindName, '') || ' ' || q.fstrBillNumber,
                            coalesce(q.fstrMBName, '') || ' ' || u.UserName || ': ' || coalesce(memo, '')
                            || case when returnstr <> '' then chr(10) || returnstr else '' end, q, '已批准');
    return_value := 0;
end
$$ language plpgsql;
