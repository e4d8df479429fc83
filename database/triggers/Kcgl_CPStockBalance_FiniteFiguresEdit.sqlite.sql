-- A change of a row of Kcgl_CPStockBalance keeps numbers in its figure columns (Kcgl_CPStockBalance_FiniteFigures).
create trigger Kcgl_CPStockBalance_FiniteFiguresEdit before update of fdblSl on Kcgl_CPStockBalance
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblSl) >= 9e999 or (typeof(new.fdblSl) = 'text' and lower(trim(new.fdblSl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
