-- The sales side of the employee performance report read from stored per-bill figures
-- (Sale_BillSalesFigures, README.md, Stored analysis figures): every audited delivery note and
-- invoice with its make date, salesman, amount, paid amounts and the theoretical cost of its ticket
-- lines. A change of a note, an invoice, their lines, a receipt or invoice that pays a note, or a
-- ticket's theoretical cost marks the bills it touches, and at commit only those bills are worked
-- again, after the tickets' costs and the notes' paid figures they read.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- ---- the figures worked from the sources ----

-- Per bill of the kind ("SH" delivery notes, "FP" invoices) among `nos` that is audited: its make
-- date, trimmed salesman (the note's fstrSalePerson, the invoice's fstr2; '' none), je1 and the
-- paid parts of sale_xsfx_bills (a note: its stored receipts' part and invoices' share; an
-- invoice: fdblSkMoney, no share), and Σ over its lines from a job ticket (delivery lines of
-- source type "GZD", invoice lines pulled from them) of quantity × the ticket's stored theoretical
-- cost per unit of the item and size, else the item's average, else 0.
create function sale_bill_sales_figures_worked(kind varchar, nos varchar[])
returns table (fstrBillNo varchar, fdatMakeDate timestamp, fstrSalePerson varchar, fdblSales numeric, fdblPaid numeric,
               fdblInvoicePaid numeric, fdblTheoryCost numeric) as $$
    with keys as materialized (select distinct k.k from unnest(nos) k(k) where k.k is not null),
    bills as materialized (
        select n.CKD as no, n.fdatMakeDate as made, trim(coalesce(n.fstrSalePerson, '')) as person,
               coalesce(n.fdblBillMoney, 0) as sales, coalesce(p.fdblReceipts, 0) as paid,
               coalesce(p.fdblInvoices, 0) as invoices
          from OWarehouseMaster n
          left join Sale_NotePaidFigures p on p.CKD = n.CKD
         where kind = 'SH' and n.CKD in (select k.k from keys k) and coalesce(n.fbitIsCheck, 0) <> 0
        union all
        select m.SSD, m.fdatMakeDate, trim(coalesce(m.fstr2, '')), coalesce(m.fdblBillMoney, 0), coalesce(m.fdblSkMoney, 0), 0
          from SaleBillMaster m
         where kind = 'FP' and m.SSD in (select k.k from keys k) and coalesce(m.fbitIsCheck, 0) <> 0),
    lines as (
        select d.CKD as no, trim(d.FstrSrcId) as gzd, trim(d.fstrProductID) as pid,
               coalesce(trim(d.fstrProductStyle), '') as style, coalesce(d.fdblProductQuantity, 0) as qty
          from OWarehouseDetail d
         where kind = 'SH' and d.CKD in (select b.no from bills b) and d.fstrSrcType = 'GZD'
        union all
        select i.ssd, trim(n.FstrSrcId), trim(n.fstrProductID), coalesce(trim(n.fstrProductStyle), ''),
               coalesce(i.fdblProductQuantity, 0)
          from SaleBillDetail i
          join OWarehouseDetail n on n.CKD = i.fstrSrcId and cast(n.fintOrder as varchar) = trim(i.fstrSrcOrder)
         where kind = 'FP' and i.ssd in (select b.no from bills b) and n.fstrSrcType = 'GZD'),
    cost as (
        select l.no,
               sum(l.qty * coalesce(u.fdblPrice,
                                    (select i.fdblItemPrice from Scgl_TicketTheoryCost i
                                      where i.GZD = l.gzd and i.fstrProductID = l.pid limit 1), 0)) as cost
          from lines l
          left join Scgl_TicketTheoryCost u on u.GZD = l.gzd and u.fstrProductID = l.pid and u.fstrProductStyle = l.style
         group by 1)
    select b.no::varchar, b.made::timestamp, b.person::varchar, b.sales::numeric, b.paid::numeric, b.invoices::numeric,
           coalesce(c.cost, 0)::numeric
      from bills b
      left join cost c on c.no = b.no;
$$ language sql stable;

-- The bills whose figures read the theoretical costs of the given tickets: the delivery notes with
-- a line from one of them ("SH") and the invoices with a line pulled from such a note line ("FP").
create function sale_bills_of_tickets(gzds varchar[])
returns table (fstrKind varchar, fstrBillNo varchar) as $$
    with n as materialized (
        select d.CKD, d.fintOrder
          from OWarehouseDetail d
         where trim(d.FstrSrcId) = any(gzds) and d.fstrSrcType = 'GZD')
    select distinct 'SH'::varchar, n.CKD::varchar from n
    union
    select 'FP', i.ssd
      from n
      join SaleBillDetail i on i.fstrSrcId = n.CKD and trim(i.fstrSrcOrder) = cast(n.fintOrder as varchar);
$$ language sql stable;

-- ---- the stored figures of everything there is ----

insert into Sale_BillSalesFigures (fstrKind, fstrBillNo, fdatMakeDate, fstrSalePerson, fdblSales, fdblPaid, fdblInvoicePaid,
                                   fdblTheoryCost)
select 'SH', f.fstrBillNo, f.fdatMakeDate, f.fstrSalePerson, f.fdblSales, f.fdblPaid, f.fdblInvoicePaid, f.fdblTheoryCost
  from sale_bill_sales_figures_worked('SH', array(select n.CKD from OWarehouseMaster n
                                                  where coalesce(n.fbitIsCheck, 0) <> 0)) f;

insert into Sale_BillSalesFigures (fstrKind, fstrBillNo, fdatMakeDate, fstrSalePerson, fdblSales, fdblPaid, fdblInvoicePaid,
                                   fdblTheoryCost)
select 'FP', f.fstrBillNo, f.fdatMakeDate, f.fstrSalePerson, f.fdblSales, f.fdblPaid, f.fdblInvoicePaid, f.fdblTheoryCost
  from sale_bill_sales_figures_worked('FP', array(select m.SSD from SaleBillMaster m
                                                  where coalesce(m.fbitIsCheck, 0) <> 0)) f;

-- A range of one kind's bills read with everything the report sums.
create index Sale_BillSalesFigures_Made on Sale_BillSalesFigures (fstrKind, fdatMakeDate)
    include (fstrSalePerson, fdblSales, fdblPaid, fdblInvoicePaid, fdblTheoryCost);

-- ---- keeping them ----

-- The bills of kind `kind` among `nos` worked again: their rows replaced by the worked ones (a bill
-- no longer audited, or gone, keeps none).
create function sale_bill_sales_figures_work(kind varchar, nos varchar[]) returns void as $$
    delete from Sale_BillSalesFigures s where s.fstrKind = kind and s.fstrBillNo = any(nos);
    insert into Sale_BillSalesFigures (fstrKind, fstrBillNo, fdatMakeDate, fstrSalePerson, fdblSales, fdblPaid,
                                       fdblInvoicePaid, fdblTheoryCost)
    select kind, f.fstrBillNo, f.fdatMakeDate, f.fstrSalePerson, f.fdblSales, f.fdblPaid, f.fdblInvoicePaid, f.fdblTheoryCost
      from sale_bill_sales_figures_worked(kind, nos) f;
$$ language sql;

-- At commit: the touched day-and-ticket keys, tickets, notes' paid figures and bills worked again
-- (see 0102 and 0109). The bills are those marked, the notes whose paid figures are worked again
-- and the bills reading the theoretical costs of the tickets worked again; all their keys are
-- locked at once in one order, and the bills are worked last, from the costs and paid figures just
-- written.
create or replace function scgl_stored_figures_work() returns void as $$
declare
    dts varchar[];
    gzds varchar[];
    ckds varchar[];
    shs varchar[];
    fps varchar[];
begin
    with d as (
        delete from Scgl_StoredFiguresStale s where s.fintTx = pg_current_xact_id()::text::bigint
        returning s.fstrKind, s.fstrKey)
    select array_agg(d.fstrKey) filter (where d.fstrKind = 'dt'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'gzd'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'ckd'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'sh'),
           array_agg(d.fstrKey) filter (where d.fstrKind = 'fp')
      into dts, gzds, ckds, shs, fps
      from d;
    if gzds is not null then
        select coalesce(shs, '{}') || coalesce(array_agg(b.fstrBillNo) filter (where b.fstrKind = 'SH'), '{}'),
               coalesce(fps, '{}') || coalesce(array_agg(b.fstrBillNo) filter (where b.fstrKind = 'FP'), '{}')
          into shs, fps
          from sale_bills_of_tickets(gzds) b;
    end if;
    if ckds is not null then
        shs := coalesce(shs, '{}') || array(select k from unnest(ckds) k where length(k) <= 15);
    end if;
    shs := array(select distinct k from unnest(shs) k);
    fps := array(select distinct k from unnest(fps) k);
    perform pg_advisory_xact_lock(hashtext('Scgl_StoredFigures'), x.h)
       from (select distinct abs(hashtext(k.k) % 1024) as h
               from (select 'month' || substr(u, 1, 7) from unnest(dts) u
                     union all select 'gzd' || u from unnest(gzds) u
                     union all select 'ckd' || u from unnest(ckds) u
                     union all select 'sh' || u from unnest(shs) u
                     union all select 'fp' || u from unnest(fps) u) k(k)
              order by 1) x;
    if dts is not null then
        perform scgl_output_keys_work(dts);
    end if;
    if gzds is not null then
        delete from Scgl_TicketTheoryCost t where t.GZD = any(gzds);
        insert into Scgl_TicketTheoryCost (GZD, fstrProductID, fstrProductStyle, fdblPrice, fdblItemPrice)
        select t.GZD, t.fstrProductID, t.fstrProductStyle, t.fdblPrice, t.fdblItemPrice
          from scgl_ticket_theory_costs_worked(gzds) t;
    end if;
    if ckds is not null then
        delete from Sale_NotePaidFigures p where p.CKD = any(ckds);
        insert into Sale_NotePaidFigures (CKD, fdblReceipts, fdblInvoices)
        select p.CKD, p.fdblReceipts, p.fdblInvoices from sale_note_paid_figures_worked(ckds) p;
    end if;
    if cardinality(shs) > 0 then
        perform sale_bill_sales_figures_work('SH', shs);
    end if;
    if cardinality(fps) > 0 then
        perform sale_bill_sales_figures_work('FP', fps);
    end if;
end
$$ language plpgsql;

-- The bills and their lines mark the bills (a header only while it is or was audited); a delivery
-- note's lines also mark the invoices whose lines are pulled from that note.
do $$
declare
    t record;
begin
    for t in select * from (values
        ('sh', 'SalesFigures', 'OWarehouseMaster', 'select r.CKD from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0'),
        ('sh', 'SalesFigures', 'OWarehouseDetail', 'select r.CKD from %1$s r'),
        ('fp', 'InvoiceSalesFigures', 'OWarehouseDetail', 'select i.ssd from SaleBillDetail i '
                                                          'where i.fstrSrcId in (select r.CKD from %1$s r)'),
        ('fp', 'SalesFigures', 'SaleBillMaster', 'select r.SSD from %1$s r where coalesce(r.fbitIsCheck, 0) <> 0'),
        ('fp', 'SalesFigures', 'SaleBillDetail', 'select r.ssd from %1$s r'))
        as v(kind, label, tab, keys)
    loop
        execute format('create trigger %s after insert on %s referencing new table as new_rows '
                       'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                       t.tab || '_' || t.label || 'Ins', t.tab, t.kind, t.keys);
        execute format('create trigger %s after update on %s referencing old table as old_rows new table as new_rows '
                       'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                       t.tab || '_' || t.label || 'Upd', t.tab, t.kind, t.keys);
        execute format('create trigger %s after delete on %s referencing old table as old_rows '
                       'for each statement execute function scgl_stored_figures_touched(%L, %L)',
                       t.tab || '_' || t.label || 'Del', t.tab, t.kind, t.keys);
    end loop;
end
$$;

-- ---- the report reading them ----

-- Employee performance (as in 0109): the sales, paid amounts and theoretical costs per salesman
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
