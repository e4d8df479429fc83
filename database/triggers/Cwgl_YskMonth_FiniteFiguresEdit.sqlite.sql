-- A change of a row of Cwgl_YskMonth keeps numbers in its figure columns (Cwgl_YskMonth_FiniteFigures).
create trigger Cwgl_YskMonth_FiniteFiguresEdit before update of fdblQp on Cwgl_YskMonth
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblQp) >= 9e999 or (typeof(new.fdblQp) = 'text' and lower(trim(new.fdblQp)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
