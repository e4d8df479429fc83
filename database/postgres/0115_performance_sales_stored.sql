-- The sales side of the employee performance report read from stored per-bill figures
-- (Sale_BillSalesFigures, README.md, Stored analysis figures): every audited delivery note and
-- invoice with its make date, salesman, amount, paid amounts and the theoretical cost of its ticket
-- lines. A change of a note, an invoice, their lines, a receipt or invoice that pays a note, or a
-- ticket's theoretical cost marks the bills it touches, and at commit only those bills are worked
-- again, after the tickets' costs and the notes' paid figures they read.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- ---- the figures worked from the sources ----

-- ---- the stored figures of everything there is ----

-- The statement after needs these, made from their files as they stand:
-- needs: functions/sale_bill_sales_figures_worked.sql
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

-- needs: functions/scgl_stored_figures_triggers.sql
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
        perform scgl_stored_figures_triggers(t.tab, t.label, t.kind, t.keys);
    end loop;
end
$$;

-- ---- the report reading them ----
