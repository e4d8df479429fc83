-- A change of a row of Sale_SaleMan keeps numbers in its figure columns (Sale_SaleMan_FiniteFigures).
create trigger Sale_SaleMan_FiniteFiguresEdit before update of fdblComAmount on Sale_SaleMan
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblComAmount) >= 9e999 or (typeof(new.fdblComAmount) = 'text' and lower(trim(new.fdblComAmount)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
