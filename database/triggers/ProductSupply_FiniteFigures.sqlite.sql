-- A row of ProductSupply holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger ProductSupply_FiniteFigures before insert on ProductSupply
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
