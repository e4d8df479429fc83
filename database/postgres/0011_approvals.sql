-- The approval engine on the server (tables in ../tables/0011_approvals.sql; the
-- rules are written down in README.md, Approvals). The simple edition runs the
-- same rules in the program (core/Approvals.cpp).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Whether one condition holds: the bill's figure x against the model's value
-- by the comparison. A figure the bill does not supply, a value that is not a
-- number or an unknown comparison never holds. Ranges are written "low~high"
-- (also "low,high", "low-high", "low至high"), bounds included, in any order.
create function approval_condition(x numeric, p_code varchar, p_value varchar) returns boolean as $$
declare
    c varchar := trim(coalesce(p_code, ''));
    v varchar := trim(coalesce(p_value, ''));
    m text[];
    n numeric;
    lo numeric;
    hi numeric;
begin
    if x is null then
        return false;
    end if;
    if c in ('在范围内', '不在范围内') then
        m := regexp_match(v, '^([-+]?[0-9]+(?:\.[0-9]+)?)\s*(?:~|～|,|，|至|-)\s*([-+]?[0-9]+(?:\.[0-9]+)?)$');
        if m is null then
            return false;
        end if;
        lo := least(m[1]::numeric, m[2]::numeric);
        hi := greatest(m[1]::numeric, m[2]::numeric);
        if c = '在范围内' then
            return x between lo and hi;
        end if;
        return x < lo or x > hi;
    end if;
    if v !~ '^[-+]?[0-9]+(\.[0-9]+)?$' then
        return false;
    end if;
    n := v::numeric;
    return case c when '大于' then x > n when '大于等于' then x >= n when '小于' then x < n
                  when '小于等于' then x <= n when '等于' then x = n when '不等于' then x <> n
                  else false end;
end
$$ language plpgsql immutable;

-- Whether p_person may start model p_mbd: no initiator rows, or a row naming
-- the person, or a row naming only the department of the staff member of
-- the person's name.
create function approval_initiator(p_mbd varchar, p_person varchar) returns boolean as $$
declare
    dept varchar;
begin
    if not exists (select 1 from CheckMBUserDetail u where u.MBD = p_mbd
                    and (trim(coalesce(u.FstrUserName, '')) <> '' or trim(coalesce(u.FstrDepartMent, '')) <> '')) then
        return true;
    end if;
    if exists (select 1 from CheckMBUserDetail u where u.MBD = p_mbd and trim(u.FstrUserName) = trim(p_person)) then
        return true;
    end if;
    select trim(c.fstrDepart) into dept from clerkinfo c where trim(c.fstrClerkName) = trim(p_person) limit 1;
    return dept is not null and dept <> '' and exists (
        select 1 from CheckMBUserDetail u where u.MBD = p_mbd and trim(coalesce(u.FstrUserName, '')) = ''
           and trim(u.FstrDepartMent) = dept);
end
$$ language plpgsql stable;

-- The one evaluation every audit function calls before it audits: the models
-- that apply to bill p_djh of audit code p_code, started by p_person, with the
-- bill's figures p_measures (condition text -> number). Answers "" when none
-- applies, else "[MBD]name|" for each, in the order of the model numbers
-- (always ending in "|", so one model is a list too). A model already approved
-- for the bill, or passed for now while its request runs, no longer applies.
-- Records a request row (待送审) for each model it answers.
create function approval_models(p_code varchar, p_djh varchar, p_person varchar, p_kjqj varchar,
                                p_measures jsonb default '{}'::jsonb, p_master varchar default null,
                                p_state varchar default null) returns varchar as $$
declare
    k record;
    m record;
    j jsonb;
    i integer;
    ok boolean;
    fig numeric;
    item varchar;
    txt varchar;
    answer varchar := '';
begin
    select * into k from CheckBillKind where upper(fstrBillCode) = upper(trim(p_code));
    if not found then
        return '';
    end if;
    for m in select * from CheckMBMaster where coalesce(FbitJiHuo, 0) <> 0 order by MBD loop
        j := to_jsonb(m);
        if coalesce((j ->> lower(k.fstrKindFlag))::integer, 0) = 0 then
            continue;
        end if;
        if exists (select 1 from CheckBillRequest r where r.fstrBillNumber = p_djh and r.MBD = m.MBD
                      and (r.fstrState = '已批准' or (r.fstrState = '审批中' and coalesce(r.fbitTempPass, 0) <> 0))) then
            continue;
        end if;
        if not approval_initiator(m.MBD, p_person) then
            continue;
        end if;
        ok := true;
        for i in 1..6 loop
            if coalesce((j ->> ('fbitchoose' || i))::integer, 0) = 0 then
                continue;
            end if;
            item := trim(coalesce(j ->> ('fstritem' || i), ''));
            txt := coalesce(p_measures, '{}'::jsonb) ->> item;
            fig := case when txt ~ '^\s*[-+]?[0-9]+(\.[0-9]+)?\s*$' then trim(txt)::numeric else null end;
            if not approval_condition(fig, j ->> ('fstrcode' || i), j ->> ('fstrvalue' || i)) then
                ok := false;
                exit;
            end if;
        end loop;
        if not ok then
            continue;
        end if;
        insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrBillCode, fstrKindName, fstrMasterTable,
                                      fstrStateField, fstrPeriodID, fstrRequester, fstrState)
        values (p_djh, m.MBD, m.fstrMBName, upper(trim(p_code)), k.fstrKindName, p_master, p_state, p_kjqj, p_person,
                '待送审')
        on conflict (fstrBillNumber, MBD) do update
            set fstrMBName = excluded.fstrMBName, fstrBillCode = excluded.fstrBillCode,
                fstrKindName = excluded.fstrKindName, fstrMasterTable = excluded.fstrMasterTable,
                fstrStateField = excluded.fstrStateField, fstrPeriodID = excluded.fstrPeriodID,
                fstrRequester = excluded.fstrRequester,
                fstrState = case when CheckBillRequest.fstrState = '审批中' then '审批中' else '待送审' end;
        answer := answer || '[' || m.MBD || ']' || coalesce(m.fstrMBName, '') || '|';
    end loop;
    return answer;
end
$$ language plpgsql;

-- A message of the approval workflow from p_from to the users p_to (ids):
-- the sender's copy and one copy per user, kind p_kind ("2" request, "3"
-- result), with one bill row. Answers the message number.
create function approval_message(p_kind varchar, p_from varchar, p_to integer[], p_title varchar, p_text text,
                                 p_req CheckBillRequest, p_state varchar) returns varchar as $$
declare
    smd varchar;
begin
    select g.maxdjh into smd from Getmaxdjh('SMD') g;
    insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr1, fstr2, fstr3, fstr4, fstr5,
                                    fdbl1, fdbl2, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy)
    values (smd, p_title, '普通级', p_text, p_req.fstrKindName, p_req.fstrBillNumber, p_from, p_state, p_kind, 0, 1,
            '', p_from, localtimestamp(0), 1);
    insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr1, fstr2, fstr3, fstr4, fstr5,
                                    fdbl1, fdbl2, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy)
    select smd, p_title, '普通级', p_text, p_req.fstrKindName, p_req.fstrBillNumber, u.UserName, p_state, p_kind, 0, 1,
           '', p_from, localtimestamp(0), 0
      from UserTable u where u.IdUser = any(p_to);
    insert into Base_SendDataDetail (SMD, fintOrder, fstrBillNumber, fstrMingXi, fstr2, fstr4)
    values (smd, 1, p_req.fstrBillNumber, left(p_text, 200), p_req.fstrKindName, p_req.fstrMBName);
    return smd;
end
$$ language plpgsql;

-- Sends the requests of phase p_level of request p_id: the approvers of the
-- phase (users by id; a department gives every user whose staff record is in
-- it) receive one approval message with a reply row each. Answers warnings
-- (a department without users, a user that no longer exists), one a line.
-- A phase without any approver stops the hand-off.
create function approval_send_phase(p_id integer, p_level integer) returns varchar as $$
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
    smd := approval_message('2', q.fstrRequester, ids,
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

-- The first phase of a model after p_after (by order), or null.
create function approval_next_level(p_mbd varchar, p_after integer) returns integer as $$
    select min(l.FintLevelOrder) from CheckMBLevelDetail l
     where l.MBD = p_mbd and l.FintLevelOrder > p_after
       and exists (select 1 from CheckProcessMaster p where p.CPD = l.fstr1);
$$ language sql stable;

-- Runs the audit function of the bill of request q with flag 1 for its
-- requester, when there is one. Answers its return value (1 when there is
-- no audit function or it failed).
create function approval_run_audit(q CheckBillRequest) returns integer as $$
declare
    fn varchar;
    r record;
begin
    if q.fstrBillCode is null or q.fstrBillCode !~ '^[A-Za-z0-9_]+$' then
        return 1;
    end if;
    fn := 'sp_calc_' || lower(q.fstrBillCode);
    if not exists (select 1 from pg_proc where proname = fn) then
        return 1;
    end if;
    -- A refused audit (a closed period, a rule of the bill) must not lose the answer that led
    -- to it: the request stays approved and the requester audits the bill again.
    begin
        execute format('select * from %I(flag => $1, kjqj => $2, djh => $3, checkperson => $4, checkdate => $5, '
                       || 'returnstr => $6)', fn)
            into r using '1'::varchar, q.fstrPeriodID, q.fstrBillNumber, q.fstrRequester, localtimestamp(0),
                         ''::varchar;
    exception when others then
        return 1;
    end;
    return r.return_value;
end
$$ language plpgsql;

-- The hand-off: sends the requests of every model in this bill's
-- Base_CheckTemp rows, with the remark typed for it, to the approvers of the
-- model's first phase. A request already running is started again (its open
-- reply rows are closed). Answers warnings in returnstr.
create function SP_SYSTEM_AutoSendCheckMsg(loginname varchar, djh varchar, out returnstr varchar,
                                           out return_value integer) as $$
declare
    t record;
    m CheckMBMaster;
    q CheckBillRequest;
    first integer;
begin
    returnstr := '';
    for t in select * from Base_CheckTemp where fstrBillNumber = djh and trim(coalesce(fstrCheckMbid, '')) <> ''
              order by fintID loop
        select * into m from CheckMBMaster where MBD = trim(t.fstrCheckMbid);
        if not found then
            returnstr := returnstr || format('审核模板"%s"不存在', t.fstrCheckMbName) || chr(10);
            continue;
        end if;
        first := approval_next_level(m.MBD, -2147483647);
        if first is null then
            raise exception '[APPROVAL_NO_PHASE] 审核模板"%"没有审核阶段,未送审', m.fstrMBName;
        end if;
        insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrKindName, fstrRequester, fstrState)
        values (djh, m.MBD, m.fstrMBName,
                (select k.fstrKindName from CheckBillKind k where to_jsonb(m) ->> lower(k.fstrKindFlag) <> '0' limit 1),
                loginname, '待送审')
        on conflict (fstrBillNumber, MBD) do nothing;
        update CheckBillRequest
           set fstrState = '审批中', fstrRequester = loginname, fstrMemo = t.fstrmemo, fbitTempPass = 0,
               fstrTempPerson = null, fdatTempPass = null, fdatRequest = localtimestamp(0), fdatDone = null
         where fstrBillNumber = djh and MBD = m.MBD
        returning * into q;
        update Base_SendReplyDetail set fbitClosed = 1
         where fintRequestID = q.fintID and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
        returnstr := returnstr || approval_send_phase(q.fintID, first);
    end loop;
    return_value := 0;
end
$$ language plpgsql;

-- The temporary pass: the running requests of the bill are marked passed for
-- now, by whom and when, and the bill's audit runs at once. The approvers
-- still answer; their answers are recorded as usual.
create function SP_SYSTEM_AutoTempCheckMsg(loginname varchar, djh varchar, out return_value integer) as $$
declare
    q CheckBillRequest;
begin
    if coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm16'), '') <> '-1' then
        raise exception '[APPROVAL_TEMP_OFF] 未启用临时审核功能';
    end if;
    update CheckBillRequest set fbitTempPass = 1, fstrTempPerson = loginname, fdatTempPass = localtimestamp(0)
     where fstrBillNumber = SP_SYSTEM_AutoTempCheckMsg.djh and fstrState = '审批中';
    if not found then
        return_value := 1;
        return;
    end if;
    select * into q from CheckBillRequest where fstrBillNumber = SP_SYSTEM_AutoTempCheckMsg.djh
       and fstrState = '审批中' order by fintID limit 1;
    return_value := approval_run_audit(q);
end
$$ language plpgsql;

-- An answer: accepted only from a user holding an open reply row of message
-- smd. "0" refuses the request (the bill is not audited); "1" counts towards
-- the phase's needed approvals; a complete phase passes the request to the
-- next phase, the last one approves it, and when no request of the bill is
-- left running or refused the bill's audit completes. The requester receives
-- a result message (kind "3") when a request is approved or refused.
create function SP_SYSTEM_RePlayCheckMsg(loginname varchar, djh varchar, smd varchar, jdid varchar, mbid varchar,
                                         "check" varchar, memo varchar, out return_value integer) as $$
declare
    rr Base_SendReplyDetail;
    q CheckBillRequest;
    yes integer;
    nxt integer;
    res varchar;
    who integer[];
begin
    if coalesce("check", '') not in ('0', '1') then
        raise exception '[APPROVAL_ANSWER] 请选择回答';
    end if;
    select r.* into rr from Base_SendReplyDetail r
     where r.SMD = SP_SYSTEM_RePlayCheckMsg.smd and r.fstrAnswer is null and coalesce(r.fbitClosed, 0) = 0
       and r.fstrToUserID in (select u.IdUser::varchar from UserTable u where u.UserName = SP_SYSTEM_RePlayCheckMsg.loginname)
     order by r.fintOrder limit 1 for update;
    if not found then
        raise exception '[APPROVAL_NOT_HOLDER] 您没有此消息待回复的审批';
    end if;
    update Base_SendReplyDetail set fstrAnswer = "check", fstrReplyUser = SP_SYSTEM_RePlayCheckMsg.loginname, fdatReply = localtimestamp(0),
           fstrMemo = left(SP_SYSTEM_RePlayCheckMsg.memo, 200)
     where fintID = rr.fintID;
    select * into q from CheckBillRequest where fintID = rr.fintRequestID for update;
    if not found or q.fstrState <> '审批中' then
        return_value := 0;
        return;
    end if;
    who := array(select u.IdUser from UserTable u where u.UserName = q.fstrRequester limit 1);
    if "check" = '0' then
        update CheckBillRequest set fstrState = '未批准', fdatDone = localtimestamp(0) where fintID = q.fintID;
        update Base_SendReplyDetail set fbitClosed = 1
         where fintRequestID = q.fintID and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
        res := approval_message('3', loginname, who, '审批未通过:' || coalesce(q.fstrKindName, '') || ' ' || q.fstrBillNumber,
                                coalesce(rr.fstrJdName, '') || ' ' || loginname || ': ' || coalesce(memo, ''), q, '未批准');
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
    res := approval_message('3', loginname, who, '审批通过:' || coalesce(q.fstrKindName, '') || ' ' || q.fstrBillNumber,
                            coalesce(q.fstrMBName, '') || ' ' || loginname || ': ' || coalesce(memo, ''), q, '已批准');
    if not exists (select 1 from CheckBillRequest r where r.fstrBillNumber = q.fstrBillNumber
                      and r.fstrState in ('审批中', '未批准')) then
        perform approval_run_audit(q);
    end if;
    return_value := 0;
end
$$ language plpgsql;
