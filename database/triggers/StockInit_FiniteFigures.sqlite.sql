-- A row of StockInit holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger StockInit_FiniteFigures before insert on StockInit
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblmin) >= 9e999 or (typeof(new.fdblmin) = 'text' and lower(trim(new.fdblmin)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblmax) >= 9e999 or (typeof(new.fdblmax) = 'text' and lower(trim(new.fdblmax)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbljs) >= 9e999 or (typeof(new.Fdbljs) = 'text' and lower(trim(new.Fdbljs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblQcsl) >= 9e999 or (typeof(new.fdblQcsl) = 'text' and lower(trim(new.fdblQcsl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblQcje) >= 9e999 or (typeof(new.fdblQcje) = 'text' and lower(trim(new.fdblQcje)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl3) >= 9e999 or (typeof(new.fdbl3) = 'text' and lower(trim(new.fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
