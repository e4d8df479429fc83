-- A change of a row of clerkinfo keeps numbers in its figure columns (clerkinfo_FiniteFigures).
create trigger clerkinfo_FiniteFiguresEdit before update of Fdbljbgz on clerkinfo
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.Fdbljbgz) >= 9e999 or (typeof(new.Fdbljbgz) = 'text' and lower(trim(new.Fdbljbgz)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
