-- A change of a row of Kcgl_StockBalance keeps numbers in its figure columns (Kcgl_StockBalance_FiniteFigures).
create trigger Kcgl_StockBalance_FiniteFiguresEdit before update of fdblSl, fdblJs, fdblMoney on Kcgl_StockBalance
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblSl) >= 9e999 or (typeof(new.fdblSl) = 'text' and lower(trim(new.fdblSl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblJs) >= 9e999 or (typeof(new.fdblJs) = 'text' and lower(trim(new.fdblJs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMoney) >= 9e999 or (typeof(new.fdblMoney) = 'text' and lower(trim(new.fdblMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
