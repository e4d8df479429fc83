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
