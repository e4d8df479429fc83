-- A row of Scgl_TicketTheoryCost holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Scgl_TicketTheoryCost_FiniteFigures before insert on Scgl_TicketTheoryCost
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblPrice) >= 9e999 or (typeof(new.fdblPrice) = 'text' and lower(trim(new.fdblPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblItemPrice) >= 9e999 or (typeof(new.fdblItemPrice) = 'text' and lower(trim(new.fdblItemPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
