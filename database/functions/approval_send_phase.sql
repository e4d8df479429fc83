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
