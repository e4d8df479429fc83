-- A change of a row of Kcgl_CalcCPKc keeps numbers in its figure columns (Kcgl_CalcCPKc_FiniteFigures).
create trigger Kcgl_CalcCPKc_FiniteFiguresEdit before update of fdblSl, fdblMoney on Kcgl_CalcCPKc
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblSl) >= 9e999 or (typeof(new.fdblSl) = 'text' and lower(trim(new.fdblSl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMoney) >= 9e999 or (typeof(new.fdblMoney) = 'text' and lower(trim(new.fdblMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
