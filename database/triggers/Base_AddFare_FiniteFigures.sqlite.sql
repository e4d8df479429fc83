-- A row of Base_AddFare holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Base_AddFare_FiniteFigures before insert on Base_AddFare
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblMoney) >= 9e999 or (typeof(new.fdblMoney) = 'text' and lower(trim(new.fdblMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
