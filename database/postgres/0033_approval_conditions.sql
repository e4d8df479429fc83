-- Approvals that cannot be walked around (README.md, Approvals): every condition a
-- model may name is worked out by the evaluation itself, or the audit stops; an
-- un-audit clears the bill's approval results; users are matched by id.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The figures of bill p_djh of audit code p_code that the approval conditions
-- name (condition text -> number). A figure that cannot be worked out for this
-- bill is absent (or null), and a model in force naming it stops the audit.
create function approval_bill_figures(p_code varchar, p_djh varchar) returns jsonb as $$
declare
    c varchar := upper(trim(coalesce(p_code, '')));
    cid varchar;
    money numeric;
    discount numeric;
    cost numeric;
    kind varchar;
    f jsonb := '{}'::jsonb;
    lim numeric;
    special smallint;
    receivable numeric;
    found_bill boolean := false;
begin
    if c = 'YWD' then
        select fstrCustomerID, fdblBillMoney, fdbl3 into cid, money, discount from OperationMaster where YWD = p_djh;
        found_bill := found;
    elsif c = 'CKD' then
        select fstrCustomerID, fdblBillMoney, fdbl3 into cid, money, discount from OWarehouseMaster where CKD = p_djh;
        found_bill := found;
    elsif c = 'SSD' then
        select fstrCustomerID, fdblBillMoney into cid, money from SaleBillMaster where SSD = p_djh;
        found_bill := found;
    elsif c = 'BGJ' then
        select fstrCustomerID, fdblBillMoney into cid, money from BGJMaster where BGJ = p_djh;
        found_bill := found;
    elsif c = 'GZD' then
        select fdblBillMoney, fdbl1 into money, cost from WorkBillMaster where GZD = p_djh;
        if found then
            f := f || jsonb_build_object('单据总额(元)', coalesce(money, 0));
            -- How far the estimated cost exceeds the sales amount, in percent of the sales
            -- amount; without a sales amount it cannot be worked out.
            if coalesce(money, 0) <> 0 then
                f := f || jsonb_build_object('偏离成本金额(%)',
                                             round((coalesce(cost, 0) - money) / money * 100, 4));
            end if;
        end if;
        return f;
    elsif c = 'LLD' then
        select m.fstrManualID into kind from DrawMatMaster m where m.LLD = p_djh;
        if found then
            -- The extra material a requisition draws: the quantity of a "生产补料" bill, none
            -- on any other kind.
            f := f || jsonb_build_object('补料数大于(张)',
                case when trim(coalesce(kind, '')) = '生产补料'
                     then coalesce((select sum(abs(coalesce(d.fdblProductQuantity, 0))) from DrawMatDetail d
                                     where d.LLD = p_djh), 0)
                     else 0 end);
        end if;
        return f;
    else
        return f;
    end if;
    if not found_bill then
        return f;
    end if;
    f := f || jsonb_build_object('单据总额(元)', coalesce(money, 0));
    if c in ('YWD', 'CKD') then
        f := f || jsonb_build_object('单据折扣(%)', coalesce(discount, 0));
    end if;
    select coalesce(u.fdblwarningMoney, 0), coalesce(u.fbitProperty1, 0) into lim, special
      from Customer u where u.fstrCustomerID = cid;
    if found then
        -- The receivable on the basis the company keeps (delivery notes or invoices), so the
        -- figure matches the receivables the users see.
        select coalesce(r.QMYS, 0) into receivable
          from SP_Cwgl_YskzlfxDetail(cid, to_char(current_date, 'YYYY-MM-DD'), cwgl_receipt_basis()) r;
        f := f || jsonb_build_object('偏离信用限额(元)', coalesce(receivable, 0) + coalesce(money, 0) - lim);
        if c <> 'BGJ' then
            f := f || jsonb_build_object('特种客户,需要审核', case when special <> 0 then 1 else 0 end);
        end if;
    end if;
    return f;
end
$$ language plpgsql stable;

-- The one evaluation every audit function calls before it audits (as before), with
-- the figures the bill's own tables give taking the place of those the audit
-- function passed. A model in force whose condition names a figure the bill does
-- not supply stops the audit with a message naming the condition.
create or replace function approval_models(p_code varchar, p_djh varchar, p_person varchar, p_kjqj varchar,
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
    figures jsonb;
    answer varchar := '';
begin
    select * into k from CheckBillKind where upper(fstrBillCode) = upper(trim(p_code));
    if not found then
        return '';
    end if;
    figures := coalesce(p_measures, '{}'::jsonb) || approval_bill_figures(p_code, p_djh);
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
            txt := figures ->> item;
            fig := case when txt ~ '^\s*[-+]?[0-9]+(\.[0-9]+)?\s*$' then trim(txt)::numeric else null end;
            if fig is null then
                raise exception '[APPROVAL_CONDITION] 审核模板"%"的条件"%"无法计算,单据未审核', m.fstrMBName, item;
            end if;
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

-- An un-audited bill may be changed, so what was approved no longer stands: its
-- requests are withdrawn (已消审) and their open reply rows closed, and the next
-- audit asks the models again.
create function approval_withdraw(p_djh varchar) returns void as $$
begin
    update Base_SendReplyDetail set fbitClosed = 1
     where fintRequestID in (select r.fintID from CheckBillRequest r where r.fstrBillNumber = p_djh)
       and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
    update CheckBillRequest set fstrState = '已消审', fbitTempPass = 0, fdatDone = localtimestamp(0)
     where fstrBillNumber = p_djh and fstrState <> '已消审';
end
$$ language plpgsql;

create or replace function audit_bill(p_master varchar, p_key varchar, p_state varchar, p_flag varchar, p_djh varchar,
                                      p_person varchar, p_date timestamp, p_closed_state varchar default '已审核')
    returns integer as $$
declare
    n integer;
    m varchar := lower(p_master);
    k varchar := lower(p_key);
    st varchar := lower(p_state);
begin
    perform audit_period_guard(p_master, p_key, p_flag, p_djh, p_date);
    if p_flag = '1' then
        execute format('update %I set fbitIsCheck = 1, fstrCheckPerson = $1, fdatCheckDate = $2, %I = $3 '
                       || 'where %I = $4 and coalesce(fbitIsCheck, 0) = 0', m, st, k)
            using p_person, p_date, p_closed_state, p_djh;
    elsif p_flag = '0' then
        execute format('update %I set fbitIsCheck = 0, %I = $1 where %I = $2 and coalesce(fbitIsCheck, 0) <> 0',
                       m, st, k)
            using '未定', p_djh;
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(p_flag, '');
    end if;
    get diagnostics n = row_count;
    if n = 1 and p_flag = '0' then
        perform approval_withdraw(p_djh);
    end if;
    return case when n = 1 then 0 else 1 end;
end
$$ language plpgsql;


-- The user acting in the approval workflow, by login name (unique; display names are
-- not). An unknown login stops the step.
create function approval_user(p_login varchar) returns UserTable as $$
declare
    u UserTable;
begin
    select * into u from UserTable where LoginName = trim(p_login) order by IdUser limit 1;
    if not found then
        raise exception '[APPROVAL_USER] 用户"%"不存在', coalesce(p_login, '');
    end if;
    return u;
end
$$ language plpgsql stable;

-- The hand-off, temporary pass and answers as before, with the acting user found by
-- login name, the requester kept by id and the holder of a reply row matched by id.
create or replace function SP_SYSTEM_AutoSendCheckMsg(loginname varchar, djh varchar, out returnstr varchar,
                                           out return_value integer) as $$
declare
    t record;
    m CheckMBMaster;
    q CheckBillRequest;
    first integer;
    u UserTable;
begin
    returnstr := '';
    u := approval_user(loginname);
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
                u.UserName, '待送审')
        on conflict (fstrBillNumber, MBD) do nothing;
        update CheckBillRequest
           set fstrState = '审批中', fstrRequester = u.UserName, fstrRequesterID = u.IdUser::varchar, fstrMemo = t.fstrmemo, fbitTempPass = 0,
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

create or replace function SP_SYSTEM_AutoTempCheckMsg(loginname varchar, djh varchar, out return_value integer) as $$
declare
    q CheckBillRequest;
    u UserTable;
begin
    if coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm16'), '') <> '-1' then
        raise exception '[APPROVAL_TEMP_OFF] 未启用临时审核功能';
    end if;
    u := approval_user(loginname);
    update CheckBillRequest set fbitTempPass = 1, fstrTempPerson = u.UserName, fdatTempPass = localtimestamp(0)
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
        res := approval_message('3', u.UserName, who, '审批未通过:' || coalesce(q.fstrKindName, '') || ' ' || q.fstrBillNumber,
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
    res := approval_message('3', u.UserName, who, '审批通过:' || coalesce(q.fstrKindName, '') || ' ' || q.fstrBillNumber,
                            coalesce(q.fstrMBName, '') || ' ' || u.UserName || ': ' || coalesce(memo, ''), q, '已批准');
    if not exists (select 1 from CheckBillRequest r where r.fstrBillNumber = q.fstrBillNumber
                      and r.fstrState in ('审批中', '未批准')) then
        perform approval_run_audit(q);
    end if;
    return_value := 0;
end
$$ language plpgsql;
