-- The hand-off, temporary pass and answers as before, with the acting user found by
-- login name, the requester kept by id and the holder of a reply row matched by id. Each request
-- records the bill it asks approval for (its header table, state column and digest); an approval
-- already granted for the bill as it stands is not asked again. A request this hand-off makes
-- itself, with no audit before it (the job ticket's cost check at its save), finds the bill's
-- header table among the model's kinds (CheckBillKind.fstrMasterTable), so it binds to the bill
-- as it stands like every other request; it names no audit code, so its last yes audits nothing.
create or replace function SP_SYSTEM_AutoSendCheckMsg(loginname varchar, djh varchar, out returnstr varchar,
                                           out return_value integer) as $$
declare
    t record;
    m CheckMBMaster;
    q CheckBillRequest;
    first integer;
    u UserTable;
    bt varchar;
    bs varchar;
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
        select c.fstrMasterTable, c.fstrStateField into bt, bs
          from CheckBillKind c
         where coalesce(to_jsonb(m) ->> lower(c.fstrKindFlag), '0') not in ('0', '')
           and approval_bill_digest(c.fstrMasterTable, djh, c.fstrStateField) is not null
         order by c.fstrBillCode
         limit 1;
        insert into CheckBillRequest (fstrBillNumber, MBD, fstrMBName, fstrKindName, fstrMasterTable, fstrStateField,
                                      fstrRequester, fstrState)
        values (djh, m.MBD, m.fstrMBName,
                (select k.fstrKindName from CheckBillKind k where to_jsonb(m) ->> lower(k.fstrKindFlag) <> '0' limit 1),
                bt, bs, u.UserName, '待送审')
        on conflict (fstrBillNumber, MBD) do nothing;
        update CheckBillRequest
           set fstrMasterTable = coalesce(fstrMasterTable, bt),
               fstrStateField = case when fstrMasterTable is null then bs else fstrStateField end,
               fstrState = '审批中', fstrRequester = u.UserName, fstrRequesterID = u.IdUser::varchar, fstrMemo = t.fstrmemo, fbitTempPass = 0,
               fstrTempPerson = null, fdatTempPass = null, fdatRequest = localtimestamp(0), fdatDone = null,
               fstrBillDigest = approval_bill_digest(coalesce(fstrMasterTable, bt), fstrBillNumber,
                                                     case when fstrMasterTable is null then bs else fstrStateField end)
         where fstrBillNumber = djh and MBD = m.MBD
           -- An approval granted meanwhile for the bill as it stands (the last yes came while the
           -- hand-off was being typed, and has audited the bill) holds: it is not asked again. The
           -- condition is read again on the row as the answer left it when the update waited for it.
           and not (fstrState = '已批准' and fstrMasterTable is not null
                    and fstrBillDigest = approval_bill_digest(fstrMasterTable, fstrBillNumber, fstrStateField))
        returning * into q;
        if not found then
            continue;
        end if;
        update Base_SendReplyDetail set fbitClosed = 1
         where fintRequestID = q.fintID and fstrAnswer is null and coalesce(fbitClosed, 0) = 0;
        returnstr := returnstr || approval_send_phase(q.fintID, first);
    end loop;
    return_value := 0;
end
$$ language plpgsql;
