-- A change of a row of Base_FzSet keeps numbers in its figure columns (Base_FzSet_FiniteFigures).
create trigger Base_FzSet_FiniteFiguresEdit before update of fdblYb1ab, fdblYb1as, fdblYb1bb, fdblYb1bs, fdblYb2ab, fdblYb2as, fdblYbXb, fdblYbXs, fdblnYb1ab, fdblnYb1as, fdblnYb2ab, fdblnYb2as, fdblnYbXb, fdblnYbXs, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdbl6 on Base_FzSet
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblYb1ab) >= 9e999 or (typeof(new.fdblYb1ab) = 'text' and lower(trim(new.fdblYb1ab)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYb1as) >= 9e999 or (typeof(new.fdblYb1as) = 'text' and lower(trim(new.fdblYb1as)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYb1bb) >= 9e999 or (typeof(new.fdblYb1bb) = 'text' and lower(trim(new.fdblYb1bb)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYb1bs) >= 9e999 or (typeof(new.fdblYb1bs) = 'text' and lower(trim(new.fdblYb1bs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYb2ab) >= 9e999 or (typeof(new.fdblYb2ab) = 'text' and lower(trim(new.fdblYb2ab)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYb2as) >= 9e999 or (typeof(new.fdblYb2as) = 'text' and lower(trim(new.fdblYb2as)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYbXb) >= 9e999 or (typeof(new.fdblYbXb) = 'text' and lower(trim(new.fdblYbXb)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYbXs) >= 9e999 or (typeof(new.fdblYbXs) = 'text' and lower(trim(new.fdblYbXs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblnYb1ab) >= 9e999 or (typeof(new.fdblnYb1ab) = 'text' and lower(trim(new.fdblnYb1ab)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblnYb1as) >= 9e999 or (typeof(new.fdblnYb1as) = 'text' and lower(trim(new.fdblnYb1as)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblnYb2ab) >= 9e999 or (typeof(new.fdblnYb2ab) = 'text' and lower(trim(new.fdblnYb2ab)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblnYb2as) >= 9e999 or (typeof(new.fdblnYb2as) = 'text' and lower(trim(new.fdblnYb2as)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblnYbXb) >= 9e999 or (typeof(new.fdblnYbXb) = 'text' and lower(trim(new.fdblnYbXb)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblnYbXs) >= 9e999 or (typeof(new.fdblnYbXs) = 'text' and lower(trim(new.fdblnYbXs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl3) >= 9e999 or (typeof(new.fdbl3) = 'text' and lower(trim(new.fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl6) >= 9e999 or (typeof(new.fdbl6) = 'text' and lower(trim(new.fdbl6)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
