-- A row of Sale_SaleMan holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Sale_SaleMan_FiniteFigures before insert on Sale_SaleMan
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblComAmount) >= 9e999 or (typeof(new.fdblComAmount) = 'text' and lower(trim(new.fdblComAmount)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
