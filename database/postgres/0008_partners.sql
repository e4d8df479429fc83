-- Follow-up functions of the customer card (see ../tables/0008_partners.sql).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- A new customer that waits for review is announced in the operation log,
-- where the reviewers' log list shows it.
create function SP_SYSTEM_ManualAddCusMsg(UserName varchar, Machine varchar, CNAME varchar,
                                          out return_value integer) as $$
begin
    insert into UCLog (IdUser, ComputerName, MSG, Data, Level)
    values (coalesce((select min(IdUser) from UserTable u where u.UserName = SP_SYSTEM_ManualAddCusMsg.UserName), 0),
            Machine, left('新客户待审核：' || coalesce(CNAME, '') || '(' || coalesce(UserName, '') || ')', 250),
            to_char(localtimestamp, 'YYYYMMDDHH24MISS'), 0);
    return_value := 0;
end
$$ language plpgsql;

-- Gives the salesman's user, and the user who entered the customer, the right
-- to see the new customer. A right held already is kept as it is.
create function SP_SYSTEM_AddSaleManQx(CID varchar, CNAME varchar, YWYNAME varchar, ByUser varchar default null,
                                       out return_value integer) as $$
begin
    insert into CustomerPower (fstrUserid, fstrCPID, fstrCPName)
    select distinct k.uid, CID, CNAME
      from (select cast(u.IdUser as varchar) as uid from UserTable u where u.UserName = YWYNAME
            union
            select ByUser where coalesce(ByUser, '') <> '') k
     where not exists (select 1 from CustomerPower p where p.fstrUserid = k.uid and p.fstrCPID = CID);
    return_value := 0;
end
$$ language plpgsql;

-- A renamed customer: the copies of its name kept beside its id follow. Today
-- only the visibility rows keep one; the document tables keep the id and read
-- the name from Customer.
create function SP_CUSTOMER_Edit(CID varchar, CNAME varchar, out return_value integer) as $$
begin
    update CustomerPower set fstrCPName = CNAME where fstrCPID = CID;
    return_value := 0;
end
$$ language plpgsql;
