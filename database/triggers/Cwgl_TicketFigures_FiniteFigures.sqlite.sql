-- A row of Cwgl_TicketFigures holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Cwgl_TicketFigures_FiniteFigures before insert on Cwgl_TicketFigures
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.money) >= 9e999 or (typeof(new.money) = 'text' and lower(trim(new.money)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.cl) >= 9e999 or (typeof(new.cl) = 'text' and lower(trim(new.cl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fw) >= 9e999 or (typeof(new.fw) = 'text' and lower(trim(new.fw)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.staff) >= 9e999 or (typeof(new.staff) = 'text' and lower(trim(new.staff)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.a2) >= 9e999 or (typeof(new.a2) = 'text' and lower(trim(new.a2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.a3) >= 9e999 or (typeof(new.a3) = 'text' and lower(trim(new.a3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
