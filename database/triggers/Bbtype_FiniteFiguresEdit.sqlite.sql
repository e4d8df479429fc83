-- A change of a row of Bbtype keeps numbers in its figure columns (Bbtype_FiniteFigures).
create trigger Bbtype_FiniteFiguresEdit before update of fdblHl, fdbl1 on Bbtype
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblHl) >= 9e999 or (typeof(new.fdblHl) = 'text' and lower(trim(new.fdblHl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
