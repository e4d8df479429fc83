-- A change of a row of CpStockInit keeps numbers in its figure columns (CpStockInit_FiniteFigures).
create trigger CpStockInit_FiniteFiguresEdit before update of Fdblqcsl on CpStockInit
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.Fdblqcsl) >= 9e999 or (typeof(new.Fdblqcsl) = 'text' and lower(trim(new.Fdblqcsl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
