-- A row of clerkinfo holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger clerkinfo_FiniteFigures before insert on clerkinfo
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.Fdbljbgz) >= 9e999 or (typeof(new.Fdbljbgz) = 'text' and lower(trim(new.Fdbljbgz)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
