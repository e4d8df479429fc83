-- A change of a row of Cwgl_AlterWqLog keeps numbers in its figure columns (Cwgl_AlterWqLog_FiniteFigures).
create trigger Cwgl_AlterWqLog_FiniteFiguresEdit before update of fdblOld, fdblNew on Cwgl_AlterWqLog
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblOld) >= 9e999 or (typeof(new.fdblOld) = 'text' and lower(trim(new.fdblOld)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblNew) >= 9e999 or (typeof(new.fdblNew) = 'text' and lower(trim(new.fdblNew)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
