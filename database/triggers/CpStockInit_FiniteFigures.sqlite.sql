-- A row of CpStockInit holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger CpStockInit_FiniteFigures before insert on CpStockInit
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.Fdblqcsl) >= 9e999 or (typeof(new.Fdblqcsl) = 'text' and lower(trim(new.Fdblqcsl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
