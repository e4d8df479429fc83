-- A change of a row of Cwgl_YfkPosting keeps numbers in its figure columns (Cwgl_YfkPosting_FiniteFigures).
create trigger Cwgl_YfkPosting_FiniteFiguresEdit before update of fdblAmount on Cwgl_YfkPosting
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblAmount) >= 9e999 or (typeof(new.fdblAmount) = 'text' and lower(trim(new.fdblAmount)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
