-- A change of a row of Base_AddFare keeps numbers in its figure columns (Base_AddFare_FiniteFigures).
create trigger Base_AddFare_FiniteFiguresEdit before update of fdblMoney on Base_AddFare
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblMoney) >= 9e999 or (typeof(new.fdblMoney) = 'text' and lower(trim(new.fdblMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
