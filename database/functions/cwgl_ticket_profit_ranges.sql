-- The ticket figures of several ranges: each range's tickets and their figures from the stored
-- rows at once. The shares are worked by grouping instead of window passes, which would sort a
-- year's tickets twice (by range, then by weight and number): a range's
-- weight total, its largest weight, and the lowest number with that weight (the ticket that takes
-- the rounding rest) are each one hashed pass.
create or replace function cwgl_ticket_profit_ranges(startdates varchar[], enddates varchar[])
returns table (period integer, GZD varchar, FSTRCID varchar, FSTRCNAME varchar, fstr1 varchar, FSTRYWY varchar,
               FSTRSX varchar, fdatDat timestamp, FDBLMONEY numeric, FDBLCL numeric, FDBLFW numeric,
               FDBLSTAFF numeric, FDBLFEE numeric, FDBLQT numeric, fdbltz numeric, FDBLLR numeric, fdbl1 numeric,
               fdbl2 numeric, fdbl3 numeric) as $$
    with opt as (
        select coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm27'), '按工单金额') as share_mode,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm17'), '商务印刷') as business,
               coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm18'), '') = '-1' as with_tz),
    p as (select u.k::integer as period, u.sd, u.ed from unnest(startdates, enddates) with ordinality as u(sd, ed, k)),
    -- Each ticket with its weight (negative counts 0).
    raw as materialized (
        select p.period, f.*,
               greatest(case when o.share_mode = '按印张面积'
                             then coalesce(f.a2, 0) + case when o.business = '包装印刷' then coalesce(f.a3, 0) else 0 end
                             else round(coalesce(f.money, 0), 2) end, 0) as w0
          from p cross join opt o cross join lateral cwgl_finished_figures(p.sd, p.ed) f),
    tot as materialized (
        select r.period, sum(r.w0) as sw, count(*) as n from raw r group by r.period),
    fee as materialized (
        select p.period, coalesce(sum(f.FDBLMONEY), 0) as total
          from p left join lateral cwgl_common_fees(p.sd, p.ed) f on true
         where p.period in (select t.period from tot t)
         group by p.period),
    -- Every weight 1 when a range's weights are all 0; each share rounded to cents.
    share as materialized (
        select r.*, fee.total, case when t.sw > 0 then r.w0 else 1 end as w,
               round(fee.total * case when t.sw > 0 then r.w0 else 1 end / case when t.sw > 0 then t.sw else t.n end, 2) as s
          from raw r join tot t on t.period = r.period join fee on fee.period = r.period),
    per as materialized (
        select s.period, sum(s.s) as ss, max(s.w) as mw from share s group by s.period),
    top as (
        select s.period, min(s.GZD) as GZD from share s join per on per.period = s.period and s.w = per.mw group by s.period),
    tz as (
        select a.GZD, sum(a.Tz) as v
          from cwgl_ticket_alterations_all(cwgl_receipt_basis()) a
         group by a.GZD),
    figures as (
        select r.period, r.GZD, r.fstrCustomerid, r.fstrCustomerName, r.fdatCheckDate,
               round(coalesce(r.money, 0), 2) as money, round(coalesce(r.cl, 0), 2) as cl, round(coalesce(r.fw, 0), 2) as fw,
               round(coalesce(r.staff, 0), 2) as staff,
               r.s + case when r.GZD = tp.GZD then r.total - per.ss else 0 end as fee, coalesce(z.v, 0) as tz,
               coalesce(r.a2, 0) as a2, coalesce(r.a3, 0) as a3
          from share r
          join per on per.period = r.period
          join top tp on tp.period = r.period
          left join tz z on z.GZD = r.GZD)
    select f.period, f.GZD::varchar, coalesce(c.fstrCustomerID, f.fstrCustomerid)::varchar,
           coalesce(c.fstrCustomerName, f.fstrCustomerName)::varchar,
           coalesce(k.CustomerSortName, c.fstrCustomerParentID, '')::varchar, coalesce(c.Fstrobligate2, '')::varchar,
           coalesce(c.fstrProperty1, '')::varchar, f.fdatCheckDate,
           f.money, f.cl, f.fw, f.staff, f.fee, f.staff + f.fee, f.tz,
           f.money - f.cl - f.fw - f.staff - f.fee + case when o.with_tz then f.tz else 0 end,
           round((f.money - f.cl - f.fw - f.staff - f.fee + case when o.with_tz then f.tz else 0 end) / nullif(f.money, 0) * 100, 2),
           f.a2, case when o.business = '包装印刷' then f.a3 else 0 end
      from figures f cross join opt o
      left join Customer c on c.fstrCustomerID = f.fstrCustomerid
      left join customersort k on k.CustomerSortID = c.fstrCustomerParentID;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off set enable_sort = off;
