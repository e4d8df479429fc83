-- A change of a row of SaleType keeps numbers in its figure columns (SaleType_FiniteFigures).
create trigger SaleType_FiniteFiguresEdit before update of fdblWageRation on SaleType
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblWageRation) >= 9e999 or (typeof(new.fdblWageRation) = 'text' and lower(trim(new.fdblWageRation)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
