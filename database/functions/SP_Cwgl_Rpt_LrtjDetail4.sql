-- By printed-item category: a ticket whose lines are all of one category adds its figures to it
-- whole (its lines' figures add up to them exactly); the lines of the other tickets are worked one
-- by one. Only the tickets with a line of an item that has a category are looked at line by line:
-- the others (most, where few items have one) add their figures to the empty category. Categories
-- are read when the report runs, as before. A user limited to some customers (viewstype '1',
-- sale_customer_visible) has the sums of their tickets only (and of the tickets of no customer).
create or replace function SP_Cwgl_Rpt_LrtjDetail4(STARTDATE varchar, ENDDATE varchar, uid varchar default '',
                                                   viewstype varchar default '0')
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
         where ((t.GZD is null and exists (select 1 from Cwgl_TicketLines x where x.GZD = p.GZD)) or t.lo = t.hi)
           and (coalesce(trim(p.FSTRCID), '') = '' or sale_customer_visible(p.FSTRCID, uid, viewstype))
        union all
        select l.PsortName, l.FdblProductMoney, l.FDBLCL, l.FDBLFW, l.FDBLQT, l.FDBLLR
          from t cross join lateral (
               select l.* from cwgl_ticket_line_profit(STARTDATE, ENDDATE) l where l.GZD = t.GZD) l
         where t.lo <> t.hi
           and not exists (select 1 from WorkBillMaster m
                            where m.GZD = t.GZD and coalesce(trim(m.fstrCustomerid), '') <> ''
                              and not sale_customer_visible(m.fstrCustomerid, uid, viewstype)))
    select s.PsortName::varchar, sum(s.FDBLMONEY), sum(s.FDBLCL), sum(s.FDBLFW), sum(s.FDBLQT), sum(s.FDBLLR)
      from s
     group by s.PsortName
     order by s.PsortName;
$$ language sql stable set jit = off set work_mem = '64MB';
