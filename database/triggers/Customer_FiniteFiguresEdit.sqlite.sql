-- A change of a row of Customer keeps numbers in its figure columns (Customer_FiniteFigures).
create trigger Customer_FiniteFiguresEdit before update of fstrZcMoney, fdbl4, fdbl5, fdblwarningMoney on Customer
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fstrZcMoney) >= 9e999 or (typeof(new.fstrZcMoney) = 'text' and lower(trim(new.fstrZcMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblwarningMoney) >= 9e999 or (typeof(new.fdblwarningMoney) = 'text' and lower(trim(new.fdblwarningMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
