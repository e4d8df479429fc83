-- A change of a row of Sale_CustomerPrice keeps numbers in its figure columns (Sale_CustomerPrice_FiniteFigures).
create trigger Sale_CustomerPrice_FiniteFiguresEdit before update of fdblMinQty, fdblPrice on Sale_CustomerPrice
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblMinQty) >= 9e999 or (typeof(new.fdblMinQty) = 'text' and lower(trim(new.fdblMinQty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblPrice) >= 9e999 or (typeof(new.fdblPrice) = 'text' and lower(trim(new.fdblPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
