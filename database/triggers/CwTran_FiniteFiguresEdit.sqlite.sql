-- A change of a row of CwTran keeps numbers in its figure columns (CwTran_FiniteFigures).
create trigger CwTran_FiniteFiguresEdit before update of CwTranMoney, fdbl1 on CwTran
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.CwTranMoney) >= 9e999 or (typeof(new.CwTranMoney) = 'text' and lower(trim(new.CwTranMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
