-- Employee performance and the sales statistics on ten years of data, with the same figures; the
-- cost price of a ticket's process now reads that ticket's rows alone.
-- See README.md, Material usage and employee performance.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The cost prices of the processes of the given job tickets: per ticket, part (the part label up
-- to its first "-") and process, Σ cost money ÷ Σ cost quantity of the ticket's prepress and
-- post-press rows of that process and of its printing rows (as "印刷"); 0 without cost quantity.
-- One pass over the tickets' rows in place of three look-ups per ticket, part and process.
create function scgl_process_cost_prices(gzds varchar[])
returns table (GZD varchar, fstrPart varchar, fstrProcess varchar, fdblPrice numeric) as $$
    select r.gzd::varchar, r.part::varchar, r.process::varchar, coalesce(sum(r.money) / nullif(sum(r.qty), 0), 0)
      from (select d.GZD as gzd, gzd_base_part(d.fstrBj) as part, d.FstrGx as process, d.fdblCostQty as qty,
                   d.fdblCostMoney as money
              from WorkBillDMGx d where d.GZD = any($1)
            union all
            select p.GZD, gzd_base_part(p.fstrBj), '印刷', p.fdblCostQty, p.fdblCostMoney
              from WorkBillPGx p where p.GZD = any($1)
            union all
            select g.GZD, gzd_base_part(g.fstrBj), g.fstrGx, g.fdblCostQty, g.fdblCostMoney
              from WorkbillGx g where g.GZD = any($1)) r
     group by 1, 2, 3;
$$ language sql stable;

-- One ticket's price from the set above. Its arguments are read by position: by name, "gzd" was
-- taken for the tables' own GZD column, and the price was that of every ticket's rows.
create or replace function scgl_process_cost_price(gzd varchar, part varchar, process varchar) returns numeric as $$
    select coalesce((select p.fdblPrice from scgl_process_cost_prices(array[trim($1)]::varchar[]) p
                      where p.fstrPart = trim($2) and p.fstrProcess = $3), 0);
$$ language sql stable;

-- The theoretical cost shares of the given job tickets' product lines (see cwgl_ticket_theory),
-- all in one pass.
create function cwgl_ticket_theories(gzds varchar[])
returns table (GZD varchar, fintOrder integer, fstrProductID varchar, fstrProductStyle varchar,
               fdblProductQuantity numeric, fdblMoney numeric) as $$
    with l as (
        select w.GZD as gzd, d.fintOrder, trim(coalesce(d.fstrProductID, '')) as pid,
               coalesce(trim(d.fstrProductStyle), '') as style, d.fdblProductQuantity, coalesce(w.fdbl1, 0) as cost,
               case when sum(abs(coalesce(d.FdblProductMoney, 0))) over t > 0
                    then abs(coalesce(d.FdblProductMoney, 0)) / sum(abs(coalesce(d.FdblProductMoney, 0))) over t
                    else 1.0 / count(*) over t end as ratio,
               row_number() over (partition by w.GZD order by d.fintOrder) as rk
          from WorkBillMaster w join WorkbillProduct d on d.GZD = w.GZD
         where w.GZD = any($1)
        window t as (partition by w.GZD)),
    s as (select l.*, round(l.cost * l.ratio, 2) as m from l)
    select s.gzd::varchar, s.fintOrder, s.pid::varchar, s.style::varchar, s.fdblProductQuantity,
           s.m + case when s.rk = 1 then s.cost - sum(s.m) over (partition by s.gzd) else 0 end
      from s;
$$ language sql stable;

-- A job ticket's theoretical cost shared over its product lines by their money (equally when they
-- have none), each share rounded to cents with the rounding rest on the first line.
create or replace function cwgl_ticket_theory(gzd varchar)
returns table (fintOrder integer, fstrProductID varchar, fstrProductStyle varchar, fdblProductQuantity numeric,
               fdblMoney numeric) as $$
    select t.fintOrder, t.fstrProductID, t.fstrProductStyle, t.fdblProductQuantity, t.fdblMoney
      from cwgl_ticket_theories(array[$1]::varchar[]) t;
$$ language sql stable;

-- Employee performance (as in 0084): the output rows' names by a join with the staff cards, the
-- cost prices and theoretical costs of the period's tickets each in one set.
create or replace function SP_SCGL_Rpt_Performance(startDate date, endDate date, sType varchar)
returns table (fstrClerkName varchar, fstrDepName varchar, fstrZwName varchar, fdblBasePay numeric, fdbl5 numeric,
               fdbl4 numeric, fdbl3 numeric, fdblPieceRate numeric, fdblMerit numeric, fdbl1 numeric, fdbl2 numeric,
               fdbl6 numeric, fdbl7 numeric, fdblContributionRate numeric) as $$
    with staff as (
        select trim(c.fstrClerkName) as name, max(coalesce(trim(c.fstrDepart), '')) as dep,
               max(coalesce(trim(c.FstrZw), '')) as zw, sum(coalesce(c.Fdbljbgz, 0)) as pay
          from clerkinfo c where trim(coalesce(c.fstrClerkName, '')) <> ''
         group by 1),
    output as (
        select coalesce(nullif(trim(c.fstrClerkName), ''), trim(w.fstrWorkerName)) as name,
               trim(w.FstrTeamID) as gzd, trim(coalesce(w.Fstr1, '')) as part, w.Fstrgx as process,
               sum(coalesce(w.Fdblwage, 0)) as wage, sum(coalesce(w.Fdblqty, 0)) as qty
          from WorkerQty w
          left join clerkinfo c on c.fstrClerkID = w.fstrWorkerID
         where w.fdatWorkdate >= startDate and w.fdatWorkdate < endDate + 1
         group by 1, 2, 3, 4),
    cost_price as (
        select p.* from (select array_agg(distinct o.gzd) as gzds from output o) k, scgl_process_cost_prices(k.gzds) p),
    made as (
        select o.name, sum(o.wage) as wage, sum(o.qty * coalesce(p.fdblPrice, 0)) as merit
          from output o
          left join cost_price p on p.GZD = o.gzd and p.fstrPart = o.part and p.fstrProcess = o.process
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
          from (select array_agg(distinct gzd) as gzds from ticket_lines) k, cwgl_ticket_theories(k.gzds) t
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
$$ language sql stable set jit = off set random_page_cost = 1.1 set max_parallel_workers_per_gather = 0;

-- The usage reports of a month read a few thousand lines: parallel workers cost more to start
-- than they save.
alter function scgl_usage_by_ticket(date, date) set max_parallel_workers_per_gather = 0;
alter function scgl_usage_lines(date, date, varchar) set max_parallel_workers_per_gather = 0;
alter function SP_Scgl_Llanalysise_List(date, date, varchar) set max_parallel_workers_per_gather = 0;
alter function SP_Scgl_Llanalysise_SumList(date, date, varchar) set max_parallel_workers_per_gather = 0;

-- The sales statistics' bills (as in 0078): a delivery note's paid amount is the sum of its own
-- payments (sale_note_paid's definition), read per note of the period instead of summing every
-- note's payments first; indexes find a note's payments by the trimmed numbers they name.
create index if not exists salesettledetail_src_trim on SaleSettleDetail (trim(fstrSrcId));
create index if not exists salesettledetail_memo_trim on SaleSettleDetail (trim(fstrMemo));
create index if not exists salebilldetail_src_trim on SaleBillDetail (trim(fstrSrcId));
create or replace function sale_xsfx_bills(kind varchar, startDate date, endDate date, uid varchar, viewstype varchar)
returns table (fstrBillNo varchar, fstrcustomerid varchar, fstrcustomername varchar, customerSortName varchar,
               fstrSalePerson varchar, je1 numeric, je2 numeric) as $$
    with b as (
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
        select m.CKD, m.fstrCustomerID, m.fstrCustomerName, m.fstrSalePerson, coalesce(m.fdblBillMoney, 0),
               coalesce((select sum(p.fdblAmount) from sale_note_payments p where p.CKD = m.CKD), 0)
          from OWarehouseMaster m
         where kind = 'SH' and coalesce(m.fbitIsCheck, 0) <> 0
           and m.fdatMakeDate >= startDate and m.fdatMakeDate < endDate + 1
    )
    select b.no::varchar, coalesce(b.cid, '')::varchar, coalesce(b.cname, '')::varchar,
           coalesce(s.CustomerSortName, k.fstrCustomerParentID, '')::varchar, coalesce(b.person, '')::varchar,
           b.je1::numeric, round(b.je2, 2)::numeric
      from b
      left join Customer k on k.fstrCustomerID = b.cid
      left join CustomerSort s on s.CustomerSortID = k.fstrCustomerParentID
     where sale_customer_visible(b.cid, uid, viewstype);
$$ language sql stable;
