-- A year of the employee performance report and of the delivery-note statistics, with the same
-- figures (README.md, Material usage and employee performance; Sales statistics).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The sales statistics' bills (as in 0092). A delivery note's paid amount is the sum of the
-- payments sale_note_payments counts for it, gathered for the period's notes in one pass per kind
-- of payment (receipt lines naming the note, advances matched to it, on the "销售发票" basis the
-- invoices' shares) rather than one look-up per note; whether the user may see a customer is
-- asked once per customer rather than once per bill.
create or replace function sale_xsfx_bills(kind varchar, startDate date, endDate date, uid varchar, viewstype varchar)
returns table (fstrBillNo varchar, fstrcustomerid varchar, fstrcustomername varchar, customerSortName varchar,
               fstrSalePerson varchar, je1 numeric, je2 numeric) as $$
    with notes as materialized (
        select m.CKD, m.fstrCustomerID, m.fstrCustomerName, m.fstrSalePerson, m.fdblBillMoney
          from OWarehouseMaster m
         where kind = 'SH' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1),
    payments as (
        select trim(d.fstrSrcId) as CKD, coalesce(d.fdblSkMoney, 0)::numeric as amount
          from SaleSettleDetail d
          join SaleSettleMaster m on m.SKD = d.SKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) = '送货单'
           and trim(d.fstrSrcId) in (select n.CKD from notes n)
        union all
        select trim(d.fstrMemo), coalesce(d.fdblSkMoney, 0)::numeric
          from SaleSettleDetail d
          join SaleSettleMaster m on m.SKD = d.SKD
         where coalesce(m.fbitIsCheck, 0) <> 0 and trim(coalesce(d.fstr4, '')) in ('预收款', '期初预付')
           and trim(d.fstrMemo) in (select n.CKD from notes n)
        union all
        select s.CKD, (case when s.total = 0 then 0 else s.skmoney * s.part / s.total end)::numeric
          from (select trim(d.fstrSrcId) as CKD, b.SSD, coalesce(b.fdblSkMoney, 0) as skmoney,
                       sum(coalesce(d.fdblProductMoney, 0)) as part,
                       (select sum(coalesce(a.fdblProductMoney, 0)) from SaleBillDetail a where a.ssd = b.SSD) as total
                  from SaleBillMaster b
                  join SaleBillDetail d on d.ssd = b.SSD
                 where coalesce(b.fbitIsCheck, 0) <> 0 and coalesce(b.fdblSkMoney, 0) <> 0
                   and (select cwgl_receipt_basis()) = '销售发票'
                   and trim(d.fstrSrcId) in (select n.CKD from notes n)
                 group by trim(d.fstrSrcId), b.SSD, b.fdblSkMoney) s),
    paid as (select p.CKD, sum(p.amount) as amount from payments p group by p.CKD),
    b as (
        select m.SSD as no, m.fstrCustomerID as cid, m.fstrCustomerName as cname, m.fstr2 as person,
               coalesce(m.fdblBillMoney, 0) as je1, coalesce(m.fdblSkMoney, 0) as je2
          from SaleBillMaster m
         where kind = 'FP' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select m.YWD, m.fstrCustomerID, m.fstrCustomerName, m.fstr3, coalesce(m.fdblBillMoney, 0),
               coalesce((select sum(case when coalesce(d.fstrPrintQuantity, 0) = 0 then 0
                                         else coalesce(d.fdblMoney, 0) * coalesce(nullif(m.fdblRMBHL, 0), 1)
                                              * greatest(0, least(coalesce(d.fdblsendSl, 0), d.fstrPrintQuantity))
                                              / d.fstrPrintQuantity end)
                           from OperationDetail d where d.YWD = m.YWD), 0)
          from OperationMaster m
         where kind = 'DD' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select n.CKD, n.fstrCustomerID, n.fstrCustomerName, n.fstrSalePerson, coalesce(n.fdblBillMoney, 0),
               coalesce(p.amount, 0)
          from notes n
          left join paid p on p.CKD = n.CKD),
    customers as materialized (
        select c.cid, sale_customer_visible(c.cid, uid, viewstype) as visible
          from (select distinct b.cid from b where b.cid is not null) c)
    select b.no::varchar, coalesce(b.cid, '')::varchar, coalesce(b.cname, '')::varchar,
           coalesce(s.CustomerSortName, k.fstrCustomerParentID, '')::varchar, coalesce(b.person, '')::varchar,
           b.je1::numeric, round(b.je2, 2)::numeric
      from b
      left join customers c on c.cid = b.cid
      left join Customer k on k.fstrCustomerID = b.cid
      left join CustomerSort s on s.CustomerSortID = k.fstrCustomerParentID
     where coalesce(c.visible, sale_customer_visible(b.cid, uid, viewstype));
$$ language sql stable;

-- The customer pages' bills: compiling their plan (jit) took longer than running it (a month's
-- delivery notes about 0.9 s before, 0.1–0.2 s without).
alter function sale_xsfx_by(varchar, varchar, varchar, date, date, varchar, varchar) set jit = off;

-- Employee performance (as in 0092). The period's output rows are read once from their index on
-- the work day and priced row by row (Σ qty × price per row is Σ of the grouped quantities × price,
-- exactly) instead of first grouping them per person, ticket, part and process; the cost prices
-- of the period's tickets from their cost rows' index, the numbers handed over in index order (each
-- index scan over the set sorts it again, and finds it sorted); the sold bills from sale_xsfx_bills'
-- pass over the notes' payments; the theoretical costs as before.
create or replace function SP_SCGL_Rpt_Performance(startDate date, endDate date, sType varchar)
returns table (fstrClerkName varchar, fstrDepName varchar, fstrZwName varchar, fdblBasePay numeric, fdbl5 numeric,
               fdbl4 numeric, fdbl3 numeric, fdblPieceRate numeric, fdblMerit numeric, fdbl1 numeric, fdbl2 numeric,
               fdbl6 numeric, fdbl7 numeric, fdblContributionRate numeric) as $$
    with staff as (
        select trim(c.fstrClerkName) as name, max(coalesce(trim(c.fstrDepart), '')) as dep,
               max(coalesce(trim(c.FstrZw), '')) as zw, sum(coalesce(c.Fdbljbgz, 0)) as pay
          from clerkinfo c where trim(coalesce(c.fstrClerkName, '')) <> ''
         group by 1),
    worked as materialized (
        select coalesce(nullif(trim(c.fstrClerkName), ''), trim(w.fstrWorkerName)) as name,
               trim(w.FstrTeamID) as gzd, trim(coalesce(w.Fstr1, '')) as part, w.Fstrgx as process,
               coalesce(w.Fdblwage, 0) as wage, coalesce(w.Fdblqty, 0) as qty
          from WorkerQty w
          left join clerkinfo c on c.fstrClerkID = w.fstrWorkerID
         where w.fdatWorkdate >= startDate and w.fdatWorkdate < endDate + 1),
    cost_price as (
        select p.* from (select array_agg(t.gzd order by t.gzd) as gzds from (select distinct w.gzd from worked w) t) k,
                        scgl_process_cost_prices(k.gzds) p),
    made as (
        select w.name, sum(w.wage) as wage, sum(w.qty * coalesce(p.fdblPrice, 0)) as merit
          from worked w
          left join cost_price p on p.GZD = w.gzd and p.fstrPart = w.part and p.fstrProcess = w.process
         group by 1),
    basis as (select case when cwgl_receipt_basis() = '销售发票' then 'FP' else 'SH' end as kind),
    sold as (
        select trim(b.fstrSalePerson) as name, sum(b.je1) as sales, sum(b.je2) as paid
          from basis, sale_xsfx_bills(basis.kind, startDate, endDate, '', '0') b
         group by 1),
    -- the sold lines that came from a job ticket: delivery lines of a ticket, and invoice lines
    -- pulled from them
    ticket_lines as (
        select trim(m.fstrSalePerson) as person, trim(d.FstrSrcId) as gzd, trim(d.fstrProductID) as pid,
               coalesce(trim(d.fstrProductStyle), '') as style, coalesce(d.fdblProductQuantity, 0) as qty
          from basis, OWarehouseMaster m join OWarehouseDetail d on d.CKD = m.CKD
         where basis.kind = 'SH' and coalesce(m.fbitIsCheck, 0) <> 0 and d.fstrSrcType = 'GZD'
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
        union all
        select trim(m.fstr2), trim(n.FstrSrcId), trim(n.fstrProductID), coalesce(trim(n.fstrProductStyle), ''),
               coalesce(i.fdblProductQuantity, 0)
          from basis, SaleBillMaster m
          join SaleBillDetail i on i.ssd = m.SSD
          join OWarehouseDetail n on n.CKD = i.fstrSrcId and cast(n.fintOrder as varchar) = trim(i.fstrSrcOrder)
         where basis.kind = 'FP' and coalesce(m.fbitIsCheck, 0) <> 0 and n.fstrSrcType = 'GZD'
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1),
    unit_cost as (
        select t.GZD as gzd, t.fstrProductID as pid, t.fstrProductStyle as style,
               sum(t.fdblMoney) / nullif(sum(coalesce(t.fdblProductQuantity, 0)), 0) as price
          from (select array_agg(t.gzd order by t.gzd) as gzds from (select distinct gzd from ticket_lines) t) k, cwgl_ticket_theories(k.gzds) t
         group by 1, 2, 3),
    item_cost as (
        select u.gzd, u.pid, avg(u.price) as price from unit_cost u group by 1, 2),
    theory as (
        select l.person as name, sum(l.qty * coalesce(u.price, i.price, 0)) as cost
          from ticket_lines l
          left join unit_cost u on u.gzd = l.gzd and u.pid = l.pid and u.style = l.style
          left join item_cost i on i.gzd = l.gzd and i.pid = l.pid
         group by 1),
    person as (
        select n.name, coalesce(s.dep, '') as dep, coalesce(s.zw, '') as zw, coalesce(s.pay, 0) as pay,
               coalesce(m.wage, 0) as wage, coalesce(m.merit, 0) as merit, coalesce(t.cost, 0) as cost,
               coalesce(d.sales, 0) as sales, coalesce(d.paid, 0) as paid
          from (select name from staff union select name from made union select name from sold
                union select name from theory) n
          left join staff s on s.name = n.name
          left join made m on m.name = n.name
          left join sold d on d.name = n.name
          left join theory t on t.name = n.name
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
