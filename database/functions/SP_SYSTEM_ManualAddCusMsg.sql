-- A new customer that waits for review is announced in the operation log,
-- where the reviewers' log list shows it.
create or replace function SP_SYSTEM_ManualAddCusMsg(UserName varchar, Machine varchar, CNAME varchar,
                                          out return_value integer) as $$
begin
    insert into UCLog (IdUser, ComputerName, MSG, Data, Level)
    values (coalesce((select min(IdUser) from UserTable u where u.UserName = SP_SYSTEM_ManualAddCusMsg.UserName), 0),
            Machine, left('新客户待审核：' || coalesce(CNAME, '') || '(' || coalesce(UserName, '') || ')', 250),
            to_char(localtimestamp, 'YYYYMMDDHH24MISS'), 0);
    return_value := 0;
end
$$ language plpgsql;
