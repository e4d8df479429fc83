-- A row of Cwgl_TicketLines holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Cwgl_TicketLines_FiniteFigures before insert on Cwgl_TicketLines
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblRatio) >= 9e999 or (typeof(new.fdblRatio) = 'text' and lower(trim(new.fdblRatio)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity) >= 9e999 or (typeof(new.fdblProductQuantity) = 'text' and lower(trim(new.fdblProductQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
