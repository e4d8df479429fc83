-- A row of Scgl_OutputDay holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Scgl_OutputDay_FiniteFigures before insert on Scgl_OutputDay
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblWage) >= 9e999 or (typeof(new.fdblWage) = 'text' and lower(trim(new.fdblWage)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMerit) >= 9e999 or (typeof(new.fdblMerit) = 'text' and lower(trim(new.fdblMerit)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
