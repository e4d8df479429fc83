-- A new customer that waits for review is announced as a customer notice (message kind "0") in
-- the inbox of every user who may review customers (rights item N210 "客户审核"): its data row
-- names the customer (number, name, contact, telephone), from which the list opens the card.
create or replace function SP_SYSTEM_ManualAddCusMsg(UserName varchar, Machine varchar, CNAME varchar,
                                          CID varchar default null, CONTACT varchar default null,
                                          PHONE varchar default null, out return_value integer) as $$
declare
    smd varchar;
begin
    return_value := 0;
    if not exists (select 1 from users_holding_right('N210')) then
        return;
    end if;
    select g.maxdjh into smd from Getmaxdjh('SMD') g;
    insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr3, fstr5, fdbl1, fdbl2,
                                    fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy, fstrOwnerID)
    select smd, '新客户待审核', '普通级',
           coalesce(CNAME, '') || '(' || coalesce(SP_SYSTEM_ManualAddCusMsg.UserName, '') || ')',
           left(r.UserName, 50), '0', 0, 1, left(Machine, 50), left(SP_SYSTEM_ManualAddCusMsg.UserName, 50),
           localtimestamp(0), 0, r.IdUser::varchar
      from users_holding_right('N210') r;
    insert into Base_SendDataDetail (SMD, fintOrder, fstrSendUserID, fstrSendUser, fstr1, fstrFaxNumber, fstrMingXi, fstr2)
    values (smd, 1, left(nullif(trim(coalesce(CID, '')), ''), 50), left(CNAME, 50), left(CONTACT, 50), left(PHONE, 50),
            '新客户待审核', '客户');
end
$$ language plpgsql;
