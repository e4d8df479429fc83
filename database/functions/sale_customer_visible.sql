-- Whether user uid may see customer cid: always unless viewstype is '1', then by CustomerPower.
create or replace function sale_customer_visible(cid varchar, uid varchar, viewstype varchar) returns boolean as $$
    select coalesce(viewstype, '0') <> '1'
        or exists (select 1 from CustomerPower p where p.fstrUserid = uid and p.fstrCPID = cid);
$$ language sql stable;
