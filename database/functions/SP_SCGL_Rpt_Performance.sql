-- Employee performance: the sales, paid amounts and theoretical costs per salesman
-- summed from the stored bills of the receivables basis made in the range.
create or replace function SP_SCGL_Rpt_Performance(startDate date, endDate date, sType varchar)
returns table (fstrClerkName varchar, fstrDepName varchar, fstrZwName varchar, fdblBasePay numeric, fdbl5 numeric,
               fdbl4 numeric, fdbl3 numeric, fdblPieceRate numeric, fdblMerit numeric, fdbl1 numeric, fdbl2 numeric,
               fdbl6 numeric, fdbl7 numeric, fdblContributionRate numeric) as $$
    with staff as (
        select trim(c.fstrClerkName) as name, max(coalesce(trim(c.fstrDepart), '')) as dep,
               max(coalesce(trim(c.FstrZw), '')) as zw, sum(coalesce(c.Fdbljbgz, 0)) as pay
          from clerkinfo c where trim(coalesce(c.fstrClerkName, '')) <> ''
         group by 1),
    whole as (
        select date_trunc('month', (startDate - 1)::timestamp) + interval '1 month' as first,
               date_trunc('month', (endDate + 1)::timestamp) as past),
    output as (
        select o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
          from whole, Scgl_OutputMonth o
         where o.fdatMonth >= whole.first and o.fdatMonth < whole.past
        union all
        select o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
          from whole, Scgl_OutputDay o
         where o.fdatDay >= startDate and o.fdatDay < least(whole.first, endDate + 1)
        union all
        select o.fstrWorkerID, o.fstrWorkerName, o.fdblWage, o.fdblMerit
          from whole, Scgl_OutputDay o
         where o.fdatDay >= greatest(whole.past, whole.first, startDate) and o.fdatDay < endDate + 1),
    made as (
        select coalesce(nullif(trim(c.fstrClerkName), ''), o.fstrWorkerName) as name, sum(o.fdblWage) as wage,
               sum(o.fdblMerit) as merit
          from output o
          left join clerkinfo c on c.fstrClerkID = o.fstrWorkerID
         group by 1),
    -- materialized, so the basis is read once and not for every bill
    basis as materialized (select cwgl_receipt_basis() = '销售发票' as invoices),
    -- je2 is rounded per bill, as the sales statistics show it
    sold as (
        select s.fstrSalePerson as name, sum(s.fdblSales) as sales,
               sum(round(s.fdblPaid + case when basis.invoices then s.fdblInvoicePaid else 0 end, 2)) as paid,
               sum(s.fdblTheoryCost) as cost
          from basis, Sale_BillSalesFigures s
         where s.fstrKind = case when basis.invoices then 'FP' else 'SH' end
           and s.fdatMakeDate >= startDate and s.fdatMakeDate < endDate + 1
         group by 1),
    person as (
        select n.name, coalesce(s.dep, '') as dep, coalesce(s.zw, '') as zw, coalesce(s.pay, 0) as pay,
               coalesce(m.wage, 0) as wage, coalesce(m.merit, 0) as merit, coalesce(d.cost, 0) as cost,
               coalesce(d.sales, 0) as sales, coalesce(d.paid, 0) as paid
          from (select name from staff union select name from made union select name from sold) n
          left join staff s on s.name = n.name
          left join made m on m.name = n.name
          left join sold d on d.name = n.name
         where coalesce(n.name, '') <> ''),
    grouped as (
        select case when trim(sType) in ('1', '2') then '' else p.name end as name,
               case when trim(sType) = '2' then '' else p.dep end as dep,
               case when trim(sType) = '1' then '' else p.zw end as zw,
               sum(p.pay) as pay, sum(p.wage) as wage, sum(p.merit) as merit, sum(p.cost) as cost,
               sum(p.sales) as sales, sum(p.paid) as paid
          from person p
         group by 1, 2, 3)
    select g.name::varchar, g.dep::varchar, g.zw::varchar,
           round(g.pay, 2), 0::numeric, 0::numeric, 0::numeric, round(g.wage, 2), round(g.merit, 2), round(g.cost, 2),
           round(g.sales, 2), round(g.paid, 2), round(g.sales - g.cost, 2),
           round(g.merit + (g.sales - g.cost) - g.pay - g.wage, 2)
      from grouped g
     order by 2, 3, 1;
$$ language sql stable set jit = off set random_page_cost = 1.1 set max_parallel_workers_per_gather = 0 set work_mem = '32MB';
