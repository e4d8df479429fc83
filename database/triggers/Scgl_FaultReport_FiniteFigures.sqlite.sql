-- A row of Scgl_FaultReport holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Scgl_FaultReport_FiniteFigures before insert on Scgl_FaultReport
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblMoneyLost) >= 9e999 or (typeof(new.fdblMoneyLost) = 'text' and lower(trim(new.fdblMoneyLost)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
