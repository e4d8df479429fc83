-- A change of a row of CwBalance keeps numbers in its figure columns (CwBalance_FiniteFigures).
create trigger CwBalance_FiniteFiguresEdit before update of Fdbl1, CwMoney on CwBalance
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.CwMoney) >= 9e999 or (typeof(new.CwMoney) = 'text' and lower(trim(new.CwMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
