-- A change of a row of gxprice keeps numbers in its figure columns (gxprice_FiniteFigures).
create trigger gxprice_FiniteFiguresEdit before update of fdblPrice, fdblPrice1, fdblPrice2, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblGzjg, fdblDjx, fdblDjd, fdblWage, fdblratio, fdblsc1, fdblsc2, fdblsc3, fdblsc4, fdblsc5 on gxprice
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblPrice) >= 9e999 or (typeof(new.fdblPrice) = 'text' and lower(trim(new.fdblPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblPrice1) >= 9e999 or (typeof(new.fdblPrice1) = 'text' and lower(trim(new.fdblPrice1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblPrice2) >= 9e999 or (typeof(new.fdblPrice2) = 'text' and lower(trim(new.fdblPrice2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl3) >= 9e999 or (typeof(new.fdbl3) = 'text' and lower(trim(new.fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblGzjg) >= 9e999 or (typeof(new.fdblGzjg) = 'text' and lower(trim(new.fdblGzjg)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblDjx) >= 9e999 or (typeof(new.fdblDjx) = 'text' and lower(trim(new.fdblDjx)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblDjd) >= 9e999 or (typeof(new.fdblDjd) = 'text' and lower(trim(new.fdblDjd)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblWage) >= 9e999 or (typeof(new.fdblWage) = 'text' and lower(trim(new.fdblWage)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblratio) >= 9e999 or (typeof(new.fdblratio) = 'text' and lower(trim(new.fdblratio)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblsc1) >= 9e999 or (typeof(new.fdblsc1) = 'text' and lower(trim(new.fdblsc1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblsc2) >= 9e999 or (typeof(new.fdblsc2) = 'text' and lower(trim(new.fdblsc2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblsc3) >= 9e999 or (typeof(new.fdblsc3) = 'text' and lower(trim(new.fdblsc3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblsc4) >= 9e999 or (typeof(new.fdblsc4) = 'text' and lower(trim(new.fdblsc4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblsc5) >= 9e999 or (typeof(new.fdblsc5) = 'text' and lower(trim(new.fdblsc5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
