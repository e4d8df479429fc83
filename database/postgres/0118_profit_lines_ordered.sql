-- The profit reports over long ranges (years of job tickets at once) sent as they are worked out.
-- A report that is a plain statement over indexes in its own order reaches the program a page at a
-- time; one that sorts, or a function with settings of its own (which the server runs to its end
-- before the first row), makes the first page wait for the last row. So:
-- - by printed item lists the stored lines (0113) from their index by item, ticket and line, each
--   line's figures worked as it is read: the range's ticket figures are worked once, and the first
--   line of a ticket of several lines sums its ticket's rounded shares from the ticket's own lines;
-- - by item category adds a ticket's figures whole when all its lines are of one category (its
--   lines' figures add up to them exactly), and only the lines of the other tickets one by one;
-- - the theoretical cost lists the tickets made in the range by number with their lines, the
--   shares from the stored lines' parts (the same parts: 0113 works them from the same lines).
-- Same rows, order and rounding as before.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- A ticket's figures shared over its product lines (0113's, the same rows): each stored line of the
-- range with its ticket's figures looked up by ticket number in the range's figures worked once
-- (kept as one value, so the lines stay in the order they are read: per ticket its figures as
-- their texts, exact, and "=" and the customer name when there is one, "|" between them; the name
-- is last, so a "|" in it is kept), its rounded share and, on the
-- first line of a ticket of several lines, the rest its ticket's lines leave (all of a ticket's
-- lines have its finished day, so they are all in the range). Settings-free, so it is planned
-- inside the reports' statements.
create or replace function cwgl_ticket_line_profit(STARTDATE varchar, ENDDATE varchar)
returns table (GZD varchar, fintOrder integer, FSTRPRODUCTID varchar, FSTRPRODUCTNAME varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric, fstrCustomerName varchar,
               PsortName varchar, FdblProductMoney numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric,
               FDBLLR numeric) as $$
    select l.GZD::varchar, l.fintOrder, l.fstrProductID::varchar, l.fstrProductName::varchar, l.fstrProductStyle::varchar,
           l.fdblProductQuantity, l.fstrproductUnit::varchar, l.fdblProductPrice, coalesce(l.fstrCustomerName, p.cname)::varchar,
           coalesce(ps.PsortName, ps1.PsortName, '')::varchar,
           case when l.fintLines = 1 then p.m else round(p.m * l.fdblRatio, 2) + case when l.fintRank = 1 then p.rm else 0 end end,
           case when l.fintLines = 1 then p.c else round(p.c * l.fdblRatio, 2) + case when l.fintRank = 1 then p.rc else 0 end end,
           case when l.fintLines = 1 then p.f else round(p.f * l.fdblRatio, 2) + case when l.fintRank = 1 then p.rf else 0 end end,
           case when l.fintLines = 1 then p.q else round(p.q * l.fdblRatio, 2) + case when l.fintRank = 1 then p.rq else 0 end end,
           case when l.fintLines = 1 then p.r else round(p.r * l.fdblRatio, 2) + case when l.fintRank = 1 then p.rr else 0 end end
      from Cwgl_TicketLines l
      -- Per ticket (the same for each of its lines): its figures and the rest its lines' rounded
      -- shares leave of each.
      cross join lateral (
          select x.m, x.c, x.f, x.q, x.r, x.cname,
                 x.m - s.m as rm, x.c - s.c as rc, x.f - s.f as rf, x.q - s.q as rq, x.r - s.r as rr
            from (select split_part(y.v, '|', 1)::numeric as m, split_part(y.v, '|', 2)::numeric as c,
                         split_part(y.v, '|', 3)::numeric as f, split_part(y.v, '|', 4)::numeric as q,
                         split_part(y.v, '|', 5)::numeric as r,
                         case when y.n like '=%' then substr(y.n, 2) end as cname
                    from (select z.v, regexp_replace(z.v, '^([^|]*\|){5}', '') as n
                            from (select (select jsonb_object_agg(p.GZD, concat_ws('|', p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT,
                                                                                     p.FDBLLR, '=' || p.FSTRCNAME))
                                            from cwgl_ticket_profit(STARTDATE, ENDDATE) p) ->> l.GZD::text as v offset 0) z) y
                   where y.v is not null) x
            cross join lateral (
                select sum(round(x.m * o.fdblRatio, 2)) as m, sum(round(x.c * o.fdblRatio, 2)) as c,
                       sum(round(x.f * o.fdblRatio, 2)) as f, sum(round(x.q * o.fdblRatio, 2)) as q,
                       sum(round(x.r * o.fdblRatio, 2)) as r
                  from Cwgl_TicketLines o
                 where o.GZD = l.GZD) s) p
      left join Base_CpName b on b.fstrCpid = l.fstrProductID
      left join Psort ps on ps.PsortId = b.fstrCpSortID
      left join Base_CpName1 b1 on b1.fstrCpid = l.fstrProductID
      left join Psort ps1 on ps1.PsortId = b1.fstrCpSortID
     where l.fdatFinished >= (cwgl_day_range(STARTDATE, ENDDATE)).s
       and l.fdatFinished < (cwgl_day_range(STARTDATE, ENDDATE)).e;
$$ language sql stable;

-- By printed item: planned inside the statement that lists it (no settings of its own), so the
-- lines come from the index by item and are sent as they are worked.
alter function SP_Cwgl_Rpt_LrtjDetail5(varchar, varchar) reset all;

-- By printed-item category: a ticket whose lines are all of one category adds its figures to it
-- whole (its lines' figures add up to them exactly); the lines of the other tickets are worked one
-- by one. Only the tickets with a line of an item that has a category are looked at line by line:
-- the others (most, where few items have one) add their figures to the empty category. Categories
-- are read when the report runs, as before.
create or replace function SP_Cwgl_Rpt_LrtjDetail4(STARTDATE varchar, ENDDATE varchar)
returns table (PsortName varchar, FdblProductMoney numeric, FDBLCL numeric, FDBLFW numeric, FDBLQT numeric,
               FDBLLR numeric) as $$
    with k as materialized (
        select x.id, x.PsortName
          from (select i.id, coalesce(ps.PsortName, ps1.PsortName, '') as PsortName
                  from (select b.fstrCpid as id from Base_CpName b union select b1.fstrCpid from Base_CpName1 b1) i
                  left join Base_CpName b on b.fstrCpid = i.id
                  left join Psort ps on ps.PsortId = b.fstrCpSortID
                  left join Base_CpName1 b1 on b1.fstrCpid = i.id
                  left join Psort ps1 on ps1.PsortId = b1.fstrCpSortID) x
         where x.PsortName <> ''),
    t as materialized (
        select l.GZD, min(coalesce(k.PsortName, '')) as lo, max(coalesce(k.PsortName, '')) as hi
          from Cwgl_TicketLines l
          left join k on k.id = l.fstrProductID
         where l.GZD in (select c.GZD
                           from k cross join lateral (
                                select c.GZD from Cwgl_TicketLines c
                                 where c.fstrProductID = k.id
                                   and c.fdatFinished >= (cwgl_day_range(STARTDATE, ENDDATE)).s
                                   and c.fdatFinished < (cwgl_day_range(STARTDATE, ENDDATE)).e) c)
         group by l.GZD),
    s as (
        select coalesce(t.lo, '') as PsortName, p.FDBLMONEY, p.FDBLCL, p.FDBLFW, p.FDBLQT, p.FDBLLR
          from cwgl_ticket_profit(STARTDATE, ENDDATE) p
          left join t on t.GZD = p.GZD
         where (t.GZD is null and exists (select 1 from Cwgl_TicketLines x where x.GZD = p.GZD)) or t.lo = t.hi
        union all
        select l.PsortName, l.FdblProductMoney, l.FDBLCL, l.FDBLFW, l.FDBLQT, l.FDBLLR
          from t cross join lateral (
               select l.* from cwgl_ticket_line_profit(STARTDATE, ENDDATE) l where l.GZD = t.GZD) l
         where t.lo <> t.hi)
    select s.PsortName::varchar, sum(s.FDBLMONEY), sum(s.FDBLCL), sum(s.FDBLFW), sum(s.FDBLQT), sum(s.FDBLLR)
      from s
     group by s.PsortName
     order by s.PsortName;
$$ language sql stable set jit = off set work_mem = '64MB';

-- The theoretical cost (0091's, the same rows): the tickets made in the range in number order, each
-- with its product lines and their stored parts of the ticket's money (0113, worked from the same
-- lines by the same rule), WorkBillMaster.fdbl1 shared by them with the rest on the first line.
-- Settings-free and in the order of the keys it reads, so its rows are sent as they are worked.
create or replace function SP_Cwgl_Rpt_Lrfx1(STARTDATE varchar, ENDDATE varchar, sCus varchar default '')
returns table (GZD varchar, fdatMakeDate timestamp, fstrCustomerName varchar, FstrProductName varchar,
               fstrProductStyle varchar, fdblProductQuantity numeric, fstrproductUnit varchar, fdblProductPrice numeric,
               fdblproductMoney numeric, fstrCustomerID varchar) as $$
    select w.GZD::varchar, w.fdatMakeDate::timestamp, coalesce(d.fstrCustomerName, w.fstrCustomerName)::varchar,
           d.fstrProductName::varchar, d.fstrProductStyle::varchar, d.fdblProductQuantity, d.fstrproductUnit::varchar,
           round(x.money / nullif(d.fdblProductQuantity, 0), 4), x.money, w.fstrCustomerid::varchar
      from WorkBillMaster w
      join Cwgl_TicketLines l on l.GZD = w.GZD
      join WorkbillProduct d on d.GZD = l.GZD and d.fintOrder = l.fintOrder
      cross join lateral (
          select round(coalesce(w.fdbl1, 0) * l.fdblRatio, 2)
                 + case when l.fintRank = 1
                        then coalesce(w.fdbl1, 0)
                             - case when l.fintLines = 1 then round(coalesce(w.fdbl1, 0) * l.fdblRatio, 2)
                                    else (select sum(round(coalesce(w.fdbl1, 0) * o.fdblRatio, 2))
                                            from Cwgl_TicketLines o where o.GZD = l.GZD) end
                        else 0 end as money
          offset 0) x
     where w.fdatMakeDate >= (cwgl_day_range(STARTDATE, ENDDATE)).s
       and w.fdatMakeDate < (cwgl_day_range(STARTDATE, ENDDATE)).e
       and (coalesce(trim(sCus), '') = '' or position(trim(sCus) in coalesce(w.fstrCustomerName, '')) > 0)
     order by w.GZD, l.fintOrder;
$$ language sql stable;
alter function SP_Cwgl_Rpt_Lrfx1(varchar, varchar, varchar) reset all;
