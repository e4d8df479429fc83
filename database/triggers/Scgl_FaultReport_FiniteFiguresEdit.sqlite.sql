-- A change of a row of Scgl_FaultReport keeps numbers in its figure columns (Scgl_FaultReport_FiniteFigures).
create trigger Scgl_FaultReport_FiniteFiguresEdit before update of fdblMoneyLost on Scgl_FaultReport
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblMoneyLost) >= 9e999 or (typeof(new.fdblMoneyLost) = 'text' and lower(trim(new.fdblMoneyLost)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
