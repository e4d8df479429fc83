-- The sales side of the employee performance report read from stored per-bill figures
-- (Sale_BillSalesFigures, README.md, Stored analysis figures): every audited delivery note and
-- invoice with its make date, salesman, amount, paid amounts and the theoretical cost of its ticket
-- lines. A change of a note, an invoice, their lines, a receipt or invoice that pays a note, or a
-- ticket's theoretical cost marks the bills it touches, and at commit only those bills are worked
-- again, after the tickets' costs and the notes' paid figures they read.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- ---- the figures worked from the sources ----

-- ---- the stored figures of everything there is ----

-- Made here as it stood then: the statement after needs it (now kept in functions/).
create or replace function sale_bill_sales_figures_worked(kind varchar, nos varchar[])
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
-- (end of what the statement after needs)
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
