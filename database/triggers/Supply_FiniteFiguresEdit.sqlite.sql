-- A change of a row of Supply keeps numbers in its figure columns (Supply_FiniteFigures).
create trigger Supply_FiniteFiguresEdit before update of fstrzcmoney, fdbl4, fdbl5, fstrCWsl on Supply
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fstrzcmoney) >= 9e999 or (typeof(new.fstrzcmoney) = 'text' and lower(trim(new.fstrzcmoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fstrCWsl) >= 9e999 or (typeof(new.fstrCWsl) = 'text' and lower(trim(new.fstrCWsl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
