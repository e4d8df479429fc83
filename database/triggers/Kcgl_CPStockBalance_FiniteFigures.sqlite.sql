-- A row of Kcgl_CPStockBalance holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Kcgl_CPStockBalance_FiniteFigures before insert on Kcgl_CPStockBalance
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblSl) >= 9e999 or (typeof(new.fdblSl) = 'text' and lower(trim(new.fdblSl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
