-- Per bill of the kind ("SH" delivery notes, "FP" invoices) among `nos` that is audited: its make
-- date, trimmed salesman (the note's fstrSalePerson, the invoice's fstr2; '' none), je1 and the
-- paid parts of sale_xsfx_bills (a note: its stored receipts' part and invoices' share; an
-- invoice: fdblSkMoney, no share), and Σ over its lines from a job ticket (delivery lines of
-- source type "GZD", invoice lines pulled from them) of quantity × the ticket's stored theoretical
-- cost per unit of the item and size, else the item's average, else 0.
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
