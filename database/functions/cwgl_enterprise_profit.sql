-- Ticket profit by month for the dashboard: Σ FDBLLR of each month's
-- tickets. A month's shares of its common fees add up to its fees exactly (the rounding rest goes
-- to one ticket), so the month's Σ FDBLLR is Σ of its tickets' rounded sales less material,
-- outsourcing and staff payments, less the month's fees when it has a ticket, plus Σ of their
-- alterations under YbszCbm18 "-1": the tickets' stored rows summed, without sharing the fees
-- ticket by ticket.
create or replace function cwgl_enterprise_profit(kjqj varchar, back integer)
returns table (ID varchar, v numeric) as $$
    with m as materialized (
        select y.ID, to_char(y.lo, 'YYYY-MM-DD') as sd, to_char(y.hi - interval '1 day', 'YYYY-MM-DD') as ed
          from cwgl_year_months(kjqj, back) y),
    t as materialized (
        select m.ID, f.GZD, round(coalesce(f.money, 0), 2) - round(coalesce(f.cl, 0), 2) - round(coalesce(f.fw, 0), 2)
                            - round(coalesce(f.staff, 0), 2) as c
          from m cross join lateral cwgl_finished_figures(m.sd, m.ed) f),
    tz as (
        select a.GZD, sum(a.Tz) as v
          from cwgl_ticket_alterations_all(cwgl_receipt_basis()) a
         where coalesce((select trim(CodeRuls) from CodeRuls where ProjName = 'YbszCbm18'), '') = '-1'
         group by a.GZD),
    costs as (
        select t.ID, sum(t.c + coalesce(z.v, 0)) as c from t left join tz z on z.GZD = t.GZD group by t.ID),
    fee as (
        select m.ID, coalesce(sum(f.FDBLMONEY), 0) as total
          from m left join lateral cwgl_common_fees(m.sd, m.ed) f on true
         where m.ID in (select c.ID from costs c)
         group by m.ID)
    select m.ID, coalesce(c.c - fee.total, 0)
      from m
      left join costs c on c.ID = m.ID
      left join fee on fee.ID = m.ID
     order by m.ID;
$$ language sql stable set jit = off set work_mem = '64MB' set enable_nestloop = off;
