-- The product lines of a set of job tickets (README.md, Ticket profit, Stored lines): the one place
-- a line's part of its ticket is worked. The part is the line's money over the ticket's (absolute
-- values), an equal part each when the lines have no money; rank 1 is the first line (the lowest
-- fintOrder), which takes the rounding rest.
create or replace function cwgl_ticket_lines_worked(gzds varchar[])
returns table (GZD varchar, fintOrder integer, fdatFinished timestamp, fdblRatio numeric, fintRank integer,
               fintLines integer, fstrProductID varchar, fstrProductName varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric,
               fstrCustomerName varchar) as $$
    select d.GZD::varchar, d.fintOrder, (case when coalesce(w.fbitIsCheck, 0) <> 0 then w.fdatCheckDate end)::timestamp,
           case when sum(abs(coalesce(d.FdblProductMoney, 0))) over t > 0
                then abs(coalesce(d.FdblProductMoney, 0)) / sum(abs(coalesce(d.FdblProductMoney, 0))) over t
                else 1.0 / count(*) over t end,
           (row_number() over (t order by d.fintOrder))::integer, (count(*) over t)::integer,
           d.fstrProductID::varchar, d.fstrProductName::varchar, d.fstrProductStyle::varchar, d.fdblProductQuantity,
           d.fstrproductUnit::varchar, d.fdblProductPrice, d.fstrCustomerName::varchar
      from WorkBillMaster w
      join WorkbillProduct d on d.GZD = w.GZD
     where w.GZD = any(gzds) and d.GZD = any(gzds)
    window t as (partition by d.GZD);
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off;
