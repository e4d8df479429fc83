-- A change of a row of CwBalanceDetail keeps numbers in its figure columns (CwBalanceDetail_FiniteFigures).
create trigger CwBalanceDetail_FiniteFiguresEdit before update of CwNoMoney, Fdbl1 on CwBalanceDetail
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.CwNoMoney) >= 9e999 or (typeof(new.CwNoMoney) = 'text' and lower(trim(new.CwNoMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
