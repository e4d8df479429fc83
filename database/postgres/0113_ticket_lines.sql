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

-- A ticket's figures shared over its product lines (0080's figures, the same rows): the year's
-- ticket figures joined by hash to the stored lines finished in the range. A ticket of one line
-- keeps its ticket's figures (its share of each, plus the rest, is the figure itself: the figures
-- are in cents); the lines of a ticket of several lines each take their rounded share, and the
-- first of them also the rest its ticket's shares leave.
create or replace function cwgl_ticket_line_profit(STARTDATE varchar, ENDDATE varchar)
returns table (GZD varchar, fintOrder integer, FSTRPRODUCTID varchar, FSTRPRODUCTNAME varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric, fstrCustomerName varchar,
               PsortName varchar, FdblProductMoney numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric,
               FDBLLR numeric) as $$
    with p as materialized (
        select p.GZD, p.FSTRCNAME, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR
          from cwgl_ticket_profit(STARTDATE, ENDDATE) p),
    l as materialized (
        select l.*
          from Cwgl_TicketLines l
         where l.fdatFinished >= (select r.s from cwgl_day_range(STARTDATE, ENDDATE) r)
           and l.fdatFinished < (select r.e from cwgl_day_range(STARTDATE, ENDDATE) r)),
    s as materialized (
        select l.GZD, l.fintOrder, l.fintRank, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR,
               round(p.FDBLMONEY * l.fdblRatio, 2) as m, round(p.FDBLCL * l.fdblRatio, 2) as c,
               round(p.FDBLFW * l.fdblRatio, 2) as f, round(p.FDBLQT * l.fdblRatio, 2) as q,
               round(p.FDBLLR * l.fdblRatio, 2) as r
          from l join p on p.GZD = l.GZD
         where l.fintLines > 1),
    t as (
        select s.GZD, sum(s.m) as m, sum(s.c) as c, sum(s.f) as f, sum(s.q) as q, sum(s.r) as r from s group by s.GZD),
    v as (
        select l.GZD, l.fintOrder, p.FSTRCNAME, p.FDBLMONEY as m, p.FDBLCL as c, p.FDBLFW as f, p.FDBLQT as q, p.FDBLLR as r
          from l join p on p.GZD = l.GZD
         where l.fintLines = 1
        union all
        select s.GZD, s.fintOrder, p.FSTRCNAME,
               s.m + case when s.fintRank = 1 then s.FDBLMONEY - t.m else 0 end,
               s.c + case when s.fintRank = 1 then s.FDBLCL - t.c else 0 end,
               s.f + case when s.fintRank = 1 then s.FDBLFW - t.f else 0 end,
               s.q + case when s.fintRank = 1 then s.FDBLQT - t.q else 0 end,
               s.r + case when s.fintRank = 1 then s.FDBLLR - t.r else 0 end
          from s join t on t.GZD = s.GZD join p on p.GZD = s.GZD)
    select v.GZD::varchar, v.fintOrder, l.fstrProductID::varchar, l.fstrProductName::varchar, l.fstrProductStyle::varchar,
           l.fdblProductQuantity, l.fstrproductUnit::varchar, l.fdblProductPrice,
           coalesce(l.fstrCustomerName, v.FSTRCNAME)::varchar, coalesce(ps.PsortName, ps1.PsortName, '')::varchar,
           v.m, v.c, v.f, v.q, v.r
      from v
      join l on l.GZD = v.GZD and l.fintOrder = v.fintOrder
      left join Base_CpName b on b.fstrCpid = l.fstrProductID
      left join Psort ps on ps.PsortId = b.fstrCpSortID
      left join Base_CpName1 b1 on b1.fstrCpid = l.fstrProductID
      left join Psort ps1 on ps1.PsortId = b1.fstrCpSortID;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off;
