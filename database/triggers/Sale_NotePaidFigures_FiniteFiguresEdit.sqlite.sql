-- A change of a row of Sale_NotePaidFigures keeps numbers in its figure columns (Sale_NotePaidFigures_FiniteFigures).
create trigger Sale_NotePaidFigures_FiniteFiguresEdit before update of fdblReceipts, fdblInvoices on Sale_NotePaidFigures
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblReceipts) >= 9e999 or (typeof(new.fdblReceipts) = 'text' and lower(trim(new.fdblReceipts)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblInvoices) >= 9e999 or (typeof(new.fdblInvoices) = 'text' and lower(trim(new.fdblInvoices)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
