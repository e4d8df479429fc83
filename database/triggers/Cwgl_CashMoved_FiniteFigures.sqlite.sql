-- A row of Cwgl_CashMoved holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Cwgl_CashMoved_FiniteFigures before insert on Cwgl_CashMoved
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblAmount) >= 9e999 or (typeof(new.fdblAmount) = 'text' and lower(trim(new.fdblAmount)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
