-- A change of a row of CustomerINIT keeps numbers in its figure columns (CustomerINIT_FiniteFigures).
create trigger CustomerINIT_FiniteFiguresEdit before update of fdblQmsl, fdblQmykp, Fdbl1, fdblbalancewai, fdblbalancesys on CustomerINIT
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblQmsl) >= 9e999 or (typeof(new.fdblQmsl) = 'text' and lower(trim(new.fdblQmsl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblQmykp) >= 9e999 or (typeof(new.fdblQmykp) = 'text' and lower(trim(new.fdblQmykp)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblbalancewai) >= 9e999 or (typeof(new.fdblbalancewai) = 'text' and lower(trim(new.fdblbalancewai)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblbalancesys) >= 9e999 or (typeof(new.fdblbalancesys) = 'text' and lower(trim(new.fdblbalancesys)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
