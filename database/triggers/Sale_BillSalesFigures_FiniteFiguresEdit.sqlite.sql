-- A change of a row of Sale_BillSalesFigures keeps numbers in its figure columns (Sale_BillSalesFigures_FiniteFigures).
create trigger Sale_BillSalesFigures_FiniteFiguresEdit before update of fdblSales, fdblPaid, fdblInvoicePaid, fdblTheoryCost on Sale_BillSalesFigures
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblSales) >= 9e999 or (typeof(new.fdblSales) = 'text' and lower(trim(new.fdblSales)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblPaid) >= 9e999 or (typeof(new.fdblPaid) = 'text' and lower(trim(new.fdblPaid)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblInvoicePaid) >= 9e999 or (typeof(new.fdblInvoicePaid) = 'text' and lower(trim(new.fdblInvoicePaid)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblTheoryCost) >= 9e999 or (typeof(new.fdblTheoryCost) = 'text' and lower(trim(new.fdblTheoryCost)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
