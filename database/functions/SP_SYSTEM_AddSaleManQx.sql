-- Gives the salesman's user, and the user who entered the customer, the right
-- to see the new customer. A right held already is kept as it is.
create or replace function SP_SYSTEM_AddSaleManQx(CID varchar, CNAME varchar, YWYNAME varchar, ByUser varchar default null,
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
