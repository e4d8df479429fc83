-- A change of a row of Base_Style keeps numbers in its figure columns (Base_Style_FiniteFigures).
create trigger Base_Style_FiniteFiguresEdit before update of fdblwidth, fdbllength, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblKlwidth, fdblKllength, fdblPs, fdblKs on Base_Style
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblwidth) >= 9e999 or (typeof(new.fdblwidth) = 'text' and lower(trim(new.fdblwidth)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbllength) >= 9e999 or (typeof(new.fdbllength) = 'text' and lower(trim(new.fdbllength)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl3) >= 9e999 or (typeof(new.fdbl3) = 'text' and lower(trim(new.fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblKlwidth) >= 9e999 or (typeof(new.fdblKlwidth) = 'text' and lower(trim(new.fdblKlwidth)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblKllength) >= 9e999 or (typeof(new.fdblKllength) = 'text' and lower(trim(new.fdblKllength)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblPs) >= 9e999 or (typeof(new.fdblPs) = 'text' and lower(trim(new.fdblPs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblKs) >= 9e999 or (typeof(new.fdblKs) = 'text' and lower(trim(new.fdblKs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
