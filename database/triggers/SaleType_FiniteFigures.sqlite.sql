-- A row of SaleType holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger SaleType_FiniteFigures before insert on SaleType
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblWageRation) >= 9e999 or (typeof(new.fdblWageRation) = 'text' and lower(trim(new.fdblWageRation)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
