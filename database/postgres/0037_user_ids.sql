-- Users matched by id (see ../tables/0037_user_ids.sql): every copy of an internal message,
-- the approval workflow included, names its owner by user id in fstrOwnerID.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Gives every receiver of message djh a copy of the row of the sender, owned by the user id
-- of the receiver (fstrOwnerID, the name shown in fstr3). A receiver whose user no longer exists gets
-- nothing; a receiver listed twice, or a message delivered twice, still yields one copy per user.
create or replace function SP_SYSTEM_AutoIncomMsg(djh varchar, out return_value integer) as $$
begin
    if not exists (select 1 from Base_SendMsgMaster where SMD = djh and fbitSentCopy = 1) then
        raise exception '[MSG_MISSING] 消息不存在: %', coalesce(djh, '');
    end if;
    insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr1, fstr2, fstr3, fstr4, fstr5,
                                    fdbl1, fdbl2, fdat1, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy,
                                    fstrOwnerID)
    select m.SMD, m.fstrTitle, m.fstrFirstGrade, m.fstrContent, m.fstr1, m.fstr2, u.UserName, m.fstr4, m.fstr5,
           m.fdbl1, m.fdbl2, m.fdat1, m.fstrSendMachine, m.fstrSendName, m.fdatSend, 0, u.IdUser::varchar
      from Base_SendMsgMaster m
      join UserTable u on u.IdUser in (select cast(r.fstrSendUserID as integer) from Base_SendUserDetail r
                                        where r.SMD = m.SMD and r.fstrSendUserID ~ '^[0-9]+$')
     where m.SMD = djh and m.fbitSentCopy = 1
       and not exists (select 1 from Base_SendMsgMaster c
                        where c.SMD = m.SMD and c.fbitSentCopy = 0 and c.fstrOwnerID = u.IdUser::varchar);
    return_value := 0;
end
$$ language plpgsql;

-- A message of the approval workflow from p_from (user id p_from_id) to the users p_to (ids):
-- the copy of the sender and one copy per user, each owned by its user id, kind p_kind ("2"
-- request, "3" result), with one bill row. Answers the message number.
drop function approval_message(varchar, varchar, integer[], varchar, text, CheckBillRequest, varchar);

create function approval_message(p_kind varchar, p_from varchar, p_from_id varchar, p_to integer[], p_title varchar,
                                 p_text text, p_req CheckBillRequest, p_state varchar) returns varchar as $$
declare
    smd varchar;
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
    insert into Base_SendDataDetail (SMD, fintOrder, fstrBillNumber, fstrMingXi, fstr2, fstr4)
    values (smd, 1, p_req.fstrBillNumber, left(p_text, 200), p_req.fstrKindName, p_req.fstrMBName);
    return smd;
end
$$ language plpgsql;

-- The requests of a phase, as before, sent from the requester by id.
create or replace function approval_send_phase(p_id integer, p_level integer) returns varchar as $$
declare
    q CheckBillRequest;
    ph record;
    a record;
    ids integer[] := '{}';
    names varchar[] := '{}';
    warn varchar := '';
    need integer;
    smd varchar;
    n integer := 0;
    i integer;
begin
    select * into q from CheckBillRequest where fintID = p_id;
    select l.fstr1 as cpd, coalesce(p.fstrProcessName, l.FstrLevel) as pname, p.FdblNeedPeople as need
      into ph
      from CheckMBLevelDetail l join CheckProcessMaster p on p.CPD = l.fstr1
     where l.MBD = q.MBD and l.FintLevelOrder = p_level;
    for a in select d.* from CheckProcessDetail d where d.CPD = ph.cpd order by d.fintOrder loop
        if trim(coalesce(a.fstr1, '')) <> '' then
            if a.fstr1 !~ '^[0-9]+$' or not exists (select 1 from UserTable u where u.IdUser = a.fstr1::integer) then
                warn := warn || format('审批人"%s"已不存在,阶段"%s"未发给此人', coalesce(a.fstrUserName, a.fstr1), ph.pname) || chr(10);
            elsif not a.fstr1::integer = any(ids) then
                ids := ids || a.fstr1::integer;
            end if;
        elsif trim(coalesce(a.FstrDepartment, '')) <> '' then
            i := 0;
            for n in select u.IdUser from UserTable u
                      where coalesce(u.RoleOrUser, 'U') <> 'P'
                        and exists (select 1 from clerkinfo c where trim(c.fstrClerkName) = trim(u.UserName)
                                       and trim(c.fstrDepart) = trim(a.FstrDepartment))
                      order by u.IdUser loop
                i := i + 1;
                if not n = any(ids) then
                    ids := ids || n;
                end if;
            end loop;
            if i = 0 then
                warn := warn || format('部门"%s"没有用户,阶段"%s"未发给此部门', trim(a.FstrDepartment), ph.pname) || chr(10);
            end if;
        end if;
    end loop;
    if coalesce(array_length(ids, 1), 0) = 0 then
        raise exception '[APPROVAL_NO_APPROVER] 审核阶段"%"没有审批人,未送审', coalesce(ph.pname, '');
    end if;
    need := greatest(1, least(coalesce(round(ph.need)::integer, 1), array_length(ids, 1)));
    smd := approval_message('2', q.fstrRequester, q.fstrRequesterID, ids,
                            '请求审批:' || coalesce(q.fstrKindName, '') || ' ' || q.fstrBillNumber,
                            coalesce(q.fstrMemo, ''), q, '审批中');
    i := 0;
    for a in select u.IdUser, u.UserName from unnest(ids) with ordinality t(id, o) join UserTable u on u.IdUser = t.id
              order by t.o loop
        i := i + 1;
        insert into Base_SendReplyDetail (SMD, fintOrder, fstrBillNumber, fstrbillType, fstrToName, fstrToUserID, fstr2,
                                          fstrmbid, fstrJdid, fstrJdName, fintRequestID, fintLevel, fintNeed, fbitClosed)
        values (smd, i, q.fstrBillNumber, q.fstrKindName, a.UserName, a.IdUser::varchar, q.fstrMBName, q.MBD, ph.cpd,
                ph.pname, q.fintID, p_level, need, 0);
    end loop;
    update CheckBillRequest set fintLevel = p_level where fintID = p_id;
    return warn;
end
$$ language plpgsql;

-- The answers, as before, with the result message sent from the answering user by id.
create or replace function SP_SYSTEM_RePlayCheckMsg(loginname varchar, djh varchar, smd varchar, jdid varchar, mbid varchar,
                                         "check" varchar, memo varchar, out return_value integer) as $$
declare
    rr Base_SendReplyDetail;
    q CheckBillRequest;
    yes integer;
    nxt integer;
    res varchar;
    who integer[];
    u UserTable;
begin
    if coalesce("check", '') not in ('0', '1') then
        raise exception '[APPROVAL_ANSWER] 请选择回答';
    end if;
    u := approval_user(loginname);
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
    res := approval_message('3', u.UserName, u.IdUser::varchar, who, '审批通过:' || coalesce(q.fstrKindName, '') || ' ' || q.fstrBillNumber,
                            coalesce(q.fstrMBName, '') || ' ' || u.UserName || ': ' || coalesce(memo, ''), q, '已批准');
    if not exists (select 1 from CheckBillRequest r where r.fstrBillNumber = q.fstrBillNumber
                      and r.fstrState in ('审批中', '未批准')) then
        perform approval_run_audit(q);
    end if;
    return_value := 0;
end
$$ language plpgsql;
