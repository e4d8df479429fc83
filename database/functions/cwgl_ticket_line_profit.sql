-- A ticket's figures shared over its product lines: each stored line of the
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
