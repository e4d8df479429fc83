-- Each job ticket's product lines stored beside its figures (Cwgl_TicketLines, README.md, Ticket
-- profit, Stored lines) with what their share of the ticket's figures depends on alone: the line's
-- part of the ticket's money, its rank and the ticket's number of lines, and the columns the
-- per-line statistics show. A year by printed item or by item category is then one index range
-- over the stored lines joined by hash to the year's ticket figures: a ticket of one line keeps its
-- ticket's figures, and only the lines of tickets of several lines are rounded and summed for the
-- rounding rest, instead of every line of the year ranked and summed in two sorted window passes.
-- They are kept by the same commit-time work as the figures: a product line added, deleted or
-- changed in a stored column marks its ticket, as a ticket audited, un-audited, renumbered,
-- deleted or given another check date already does.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- Made here as it stood then: the statement after needs it (now kept in functions/).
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
-- (end of what the statement after needs)
-- The lines of every ticket there is.
insert into Cwgl_TicketLines (GZD, fintOrder, fdatFinished, fdblRatio, fintRank, fintLines, fstrProductID, fstrProductName,
                              fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, fstrCustomerName)
select l.* from cwgl_ticket_lines_worked(array(select w.GZD from WorkBillMaster w)) l;
