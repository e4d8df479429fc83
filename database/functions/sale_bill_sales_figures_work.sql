-- The bills of kind `kind` among `nos` worked again: their rows replaced by the worked ones (a bill
-- no longer audited, or gone, keeps none).
create or replace function sale_bill_sales_figures_work(kind varchar, nos varchar[]) returns void as $$
    delete from Sale_BillSalesFigures s where s.fstrKind = kind and s.fstrBillNo = any(nos);
    insert into Sale_BillSalesFigures (fstrKind, fstrBillNo, fdatMakeDate, fstrSalePerson, fdblSales, fdblPaid,
                                       fdblInvoicePaid, fdblTheoryCost)
    select kind, f.fstrBillNo, f.fdatMakeDate, f.fstrSalePerson, f.fdblSales, f.fdblPaid, f.fdblInvoicePaid, f.fdblTheoryCost
      from sale_bill_sales_figures_worked(kind, nos) f;
$$ language sql;
