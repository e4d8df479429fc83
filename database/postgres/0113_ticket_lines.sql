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

-- The product lines of a set of job tickets (README.md, Ticket profit, Stored lines): the one place
-- a line's part of its ticket is worked. The part is the line's money over the ticket's (absolute
-- values), an equal part each when the lines have no money; rank 1 is the first line (the lowest
-- fintOrder), which takes the rounding rest.
create function cwgl_ticket_lines_worked(gzds varchar[])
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

-- The lines of every ticket there is.
insert into Cwgl_TicketLines (GZD, fintOrder, fdatFinished, fdblRatio, fintRank, fintLines, fstrProductID, fstrProductName,
                              fstrProductStyle, fdblProductQuantity, fstrproductUnit, fdblProductPrice, fstrCustomerName)
select l.* from cwgl_ticket_lines_worked(array(select w.GZD from WorkBillMaster w)) l;

-- At commit: 0108's work, and the touched tickets' lines replaced by those worked after the lock
-- (a deleted ticket's lines go).
create or replace function cwgl_ticket_figures_work() returns void as $$
declare
    gzds varchar[];
    tickets varchar[];
begin
    with d as (
        delete from Cwgl_TicketFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint returning s.GZD)
    select array_agg(d.GZD) filter (where d.GZD <> '') into gzds from d;
    if gzds is not null then
        perform pg_advisory_xact_lock(hashtext('Cwgl_TicketFigures'), x.h)
           from (select distinct abs(hashtext(g) % 1024) as h from unnest(gzds) g order by 1) x;
        tickets := array(select w.GZD from WorkBillMaster w where w.GZD = any(gzds));
        delete from Cwgl_TicketFigures f where f.GZD = any(gzds);
        insert into Cwgl_TicketFigures (GZD, money, cl, fw, staff, a2, a3, fdatFinished, fstrCustomerid, fstrCustomerName)
        select c.GZD, c.money, c.cl, c.fw, c.staff, c.a2, c.a3,
               case when coalesce(w.fbitIsCheck, 0) <> 0 then w.fdatCheckDate end, w.fstrCustomerid, w.fstrCustomerName
          from WorkBillMaster w
          join cwgl_ticket_costs_worked(tickets) c on c.GZD = w.GZD
         where w.GZD = any(gzds);
        delete from Cwgl_TicketLines l where l.GZD = any(gzds);
        insert into Cwgl_TicketLines (GZD, fintOrder, fdatFinished, fdblRatio, fintRank, fintLines, fstrProductID,
                                      fstrProductName, fstrProductStyle, fdblProductQuantity, fstrproductUnit,
                                      fdblProductPrice, fstrCustomerName)
        select l.* from cwgl_ticket_lines_worked(tickets) l;
    end if;
    perform cwgl_common_fees_work();
end
$$ language plpgsql;

-- A product line added or deleted marks its ticket; a line changed, only when a column stored or
-- weighing in the shares changed (a delivery or a receipt writing the line's quantities does not).
create trigger WorkbillProduct_TicketFiguresIns after insert on WorkbillProduct referencing new table as new_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r');
create trigger WorkbillProduct_TicketFiguresUpd after update on WorkbillProduct
    referencing old table as old_rows new table as new_rows
    for each statement execute function cwgl_ticket_figures_touched(
        'select x.g from (select r.GZD, r.fintOrder, r.FdblProductMoney, r.fstrProductID, r.fstrProductName, '
        'r.fstrProductStyle, r.fdblProductQuantity, r.fstrproductUnit, r.fdblProductPrice, r.fstrCustomerName from %1$s r '
        'except select o.GZD, o.fintOrder, o.FdblProductMoney, o.fstrProductID, o.fstrProductName, '
        'o.fstrProductStyle, o.fdblProductQuantity, o.fstrproductUnit, o.fdblProductPrice, o.fstrCustomerName from %2$s o) '
        'x(g, k, m, i, n, s, q, u, p, c)');
create trigger WorkbillProduct_TicketFiguresDel after delete on WorkbillProduct referencing old table as old_rows
    for each statement execute function cwgl_ticket_figures_touched('select r.GZD from %1$s r');

-- A ticket's figures shared over its product lines (0080's figures, the same rows): the stored lines
-- finished in the range (one index range) joined by hash to the range's ticket figures. A ticket of
-- one line keeps its ticket's figures (its share of each plus the rest is the figure itself: the
-- figures are in cents); the lines of a ticket of several lines each take their rounded share, and
-- the first of them also the rest its ticket's shares leave. No settings of its own, so it is
-- planned inside the reports' statements (which carry them) instead of materialized apart.
create or replace function cwgl_ticket_line_profit(STARTDATE varchar, ENDDATE varchar)
returns table (GZD varchar, fintOrder integer, FSTRPRODUCTID varchar, FSTRPRODUCTNAME varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric, fstrCustomerName varchar,
               PsortName varchar, FdblProductMoney numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric,
               FDBLLR numeric) as $$
    with l as materialized (
        select l.GZD, l.fintOrder, l.fintRank, l.fintLines, l.fstrProductID, l.fstrProductName, l.fstrProductStyle,
               l.fdblProductQuantity, l.fstrproductUnit, l.fdblProductPrice, coalesce(l.fstrCustomerName, p.FSTRCNAME) as cname,
               p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR,
               case when l.fintLines > 1 then round(p.FDBLMONEY * l.fdblRatio, 2) end as m,
               case when l.fintLines > 1 then round(p.FDBLCL * l.fdblRatio, 2) end as c,
               case when l.fintLines > 1 then round(p.FDBLFW * l.fdblRatio, 2) end as f,
               case when l.fintLines > 1 then round(p.FDBLQT * l.fdblRatio, 2) end as q,
               case when l.fintLines > 1 then round(p.FDBLLR * l.fdblRatio, 2) end as r
          from Cwgl_TicketLines l
          join cwgl_ticket_profit(STARTDATE, ENDDATE) p on p.GZD = l.GZD
         where l.fdatFinished >= (select d.s from cwgl_day_range(STARTDATE, ENDDATE) d)
           and l.fdatFinished < (select d.e from cwgl_day_range(STARTDATE, ENDDATE) d)),
    t as (
        select l.GZD, sum(l.m) as m, sum(l.c) as c, sum(l.f) as f, sum(l.q) as q, sum(l.r) as r
          from l where l.fintLines > 1 group by l.GZD)
    select l.GZD::varchar, l.fintOrder, l.fstrProductID::varchar, l.fstrProductName::varchar, l.fstrProductStyle::varchar,
           l.fdblProductQuantity, l.fstrproductUnit::varchar, l.fdblProductPrice, l.cname::varchar,
           coalesce(ps.PsortName, ps1.PsortName, '')::varchar,
           case when l.fintLines = 1 then l.FDBLMONEY else l.m + case when l.fintRank = 1 then l.FDBLMONEY - t.m else 0 end end,
           case when l.fintLines = 1 then l.FDBLCL else l.c + case when l.fintRank = 1 then l.FDBLCL - t.c else 0 end end,
           case when l.fintLines = 1 then l.FDBLFW else l.f + case when l.fintRank = 1 then l.FDBLFW - t.f else 0 end end,
           case when l.fintLines = 1 then l.FDBLQT else l.q + case when l.fintRank = 1 then l.FDBLQT - t.q else 0 end end,
           case when l.fintLines = 1 then l.FDBLLR else l.r + case when l.fintRank = 1 then l.FDBLLR - t.r else 0 end end
      from l
      left join t on t.GZD = l.GZD and l.fintRank = 1
      left join Base_CpName b on b.fstrCpid = l.fstrProductID
      left join Psort ps on ps.PsortId = b.fstrCpSortID
      left join Base_CpName1 b1 on b1.fstrCpid = l.fstrProductID
      left join Psort ps1 on ps1.PsortId = b1.fstrCpSortID;
$$ language sql stable;

-- By printed item and by printed-item category (0080's statements), planned with the line figures
-- inside them: every join by hash, the work memory to hold a year's lines; the categories grouped
-- by hash (a few rows), not by sorting a year's lines.
alter function SP_Cwgl_Rpt_LrtjDetail5(varchar, varchar) set work_mem = '64MB';
alter function SP_Cwgl_Rpt_LrtjDetail5(varchar, varchar) set enable_nestloop = off;
alter function SP_Cwgl_Rpt_LrtjDetail4(varchar, varchar) set work_mem = '64MB';
alter function SP_Cwgl_Rpt_LrtjDetail4(varchar, varchar) set enable_nestloop = off;
alter function SP_Cwgl_Rpt_LrtjDetail4(varchar, varchar) set enable_sort = off;
