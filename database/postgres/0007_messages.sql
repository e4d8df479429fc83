-- Delivery of an internal message (see ../tables/0007_messages.sql).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- Gives every receiver of message djh a copy of the sender's row, owned by
-- the receiver's user name (fstr3). Receivers are kept by user id; a receiver
-- whose user no longer exists gets nothing. A receiver listed twice, or a
-- message delivered twice, still yields one copy per user.
create function SP_SYSTEM_AutoIncomMsg(djh varchar, out return_value integer) as $$
begin
    if not exists (select 1 from Base_SendMsgMaster where SMD = djh and fbitSentCopy = 1) then
        raise exception '[MSG_MISSING] 消息不存在: %', coalesce(djh, '');
    end if;
    insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr1, fstr2, fstr3, fstr4, fstr5,
                                    fdbl1, fdbl2, fdat1, fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy)
    select m.SMD, m.fstrTitle, m.fstrFirstGrade, m.fstrContent, m.fstr1, m.fstr2, u.UserName, m.fstr4, m.fstr5,
           m.fdbl1, m.fdbl2, m.fdat1, m.fstrSendMachine, m.fstrSendName, m.fdatSend, 0
      from Base_SendMsgMaster m
      join UserTable u on u.IdUser in (select cast(r.fstrSendUserID as integer) from Base_SendUserDetail r
                                        where r.SMD = m.SMD)
     where m.SMD = djh and m.fbitSentCopy = 1
       and not exists (select 1 from Base_SendMsgMaster c
                        where c.SMD = m.SMD and c.fbitSentCopy = 0 and c.fstr3 = u.UserName);
    return_value := 0;
end
$$ language plpgsql;
