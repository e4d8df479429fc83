-- A renamed customer: the copies of its name kept beside its id follow. Today
-- only the visibility rows keep one; the document tables keep the id and read
-- the name from Customer.
create or replace function SP_CUSTOMER_Edit(CID varchar, CNAME varchar, out return_value integer) as $$
begin
    update CustomerPower set fstrCPName = CNAME where fstrCPID = CID;
    return_value := 0;
end
$$ language plpgsql;
