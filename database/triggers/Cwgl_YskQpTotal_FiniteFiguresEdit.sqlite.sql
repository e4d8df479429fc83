-- A change of a row of Cwgl_YskQpTotal keeps numbers in its figure columns (Cwgl_YskQpTotal_FiniteFigures).
create trigger Cwgl_YskQpTotal_FiniteFiguresEdit before update of fdblQp on Cwgl_YskQpTotal
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblQp) >= 9e999 or (typeof(new.fdblQp) = 'text' and lower(trim(new.fdblQp)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
