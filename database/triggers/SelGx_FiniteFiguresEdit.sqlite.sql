-- A change of a row of SelGx keeps numbers in its figure columns (SelGx_FiniteFigures).
create trigger SelGx_FiniteFiguresEdit before update of Fdbl1, Fdbl2, Fdbl3, Fdbl4 on SelGx
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl2) >= 9e999 or (typeof(new.Fdbl2) = 'text' and lower(trim(new.Fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl3) >= 9e999 or (typeof(new.Fdbl3) = 'text' and lower(trim(new.Fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl4) >= 9e999 or (typeof(new.Fdbl4) = 'text' and lower(trim(new.Fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
