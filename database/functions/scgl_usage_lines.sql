-- The usage lines of [startDate, endDate + 1 day) named by a grouping: "2" the machine, "3" the
-- requisition type, "4" the material's category (its name, else its code).
create or replace function scgl_usage_lines(startDate date, endDate date, stype varchar)
returns table (sName varchar, fstrProductID varchar, fstrProductName varchar, fstrProductStyle varchar, fdbl5 numeric,
               fstr5 varchar, fdblProductMoney numeric, fdstr1 varchar, fdatDate timestamp, LLD varchar,
               fintOrder integer) as $$
    select (case trim(stype)
                when '2' then u.fstrMachine
                when '3' then u.fstrKind
                else coalesce(nullif(trim(p.fstrparentproductname), ''), trim(p.fstrParentProduct), '') end)::varchar,
           u.fstrProductID::varchar, u.fstrProductName::varchar, u.fstrProductStyle::varchar, u.fdblCount::numeric,
           u.fstr5::varchar, round(u.fdblMoney, 2)::numeric, coalesce(trim(u.GZD), '')::varchar, u.fdatDate::timestamp,
           u.LLD::varchar, u.fintOrder
      from Scgl_UsageLine_View u
      left join Product p on p.fstrProductID = u.fstrProductID
     where u.fdatDate >= startDate and u.fdatDate < endDate + 1;
$$ language sql stable set jit = off;
alter function scgl_usage_lines(date, date, varchar) set max_parallel_workers_per_gather = 0;
