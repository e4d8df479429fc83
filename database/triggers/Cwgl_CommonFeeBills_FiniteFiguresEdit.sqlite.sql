-- A change of a row of Cwgl_CommonFeeBills keeps numbers in its figure columns (Cwgl_CommonFeeBills_FiniteFigures).
create trigger Cwgl_CommonFeeBills_FiniteFiguresEdit before update of FDBLMONEY on Cwgl_CommonFeeBills
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.FDBLMONEY) >= 9e999 or (typeof(new.FDBLMONEY) = 'text' and lower(trim(new.FDBLMONEY)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
