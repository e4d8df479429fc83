-- A change of a row of Cwgl_TicketLines keeps numbers in its figure columns (Cwgl_TicketLines_FiniteFigures).
create trigger Cwgl_TicketLines_FiniteFiguresEdit before update of fdblRatio, fdblProductQuantity, fdblProductPrice on Cwgl_TicketLines
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblRatio) >= 9e999 or (typeof(new.fdblRatio) = 'text' and lower(trim(new.fdblRatio)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity) >= 9e999 or (typeof(new.fdblProductQuantity) = 'text' and lower(trim(new.fdblProductQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
