-- A change of a row of Kcgl_CalcKc keeps numbers in its figure columns (Kcgl_CalcKc_FiniteFigures).
create trigger Kcgl_CalcKc_FiniteFiguresEdit before update of fdblSl, fdblJs, fdblPrice, fdblMoney on Kcgl_CalcKc
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblSl) >= 9e999 or (typeof(new.fdblSl) = 'text' and lower(trim(new.fdblSl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblJs) >= 9e999 or (typeof(new.fdblJs) = 'text' and lower(trim(new.fdblJs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblPrice) >= 9e999 or (typeof(new.fdblPrice) = 'text' and lower(trim(new.fdblPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMoney) >= 9e999 or (typeof(new.fdblMoney) = 'text' and lower(trim(new.fdblMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
