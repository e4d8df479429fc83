-- A row of gxprice1 holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger gxprice1_FiniteFigures before insert on gxprice1
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdbl3) >= 9e999 or (typeof(new.fdbl3) = 'text' and lower(trim(new.fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblstart) >= 9e999 or (typeof(new.fdblstart) = 'text' and lower(trim(new.fdblstart)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblend) >= 9e999 or (typeof(new.fdblend) = 'text' and lower(trim(new.fdblend)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
