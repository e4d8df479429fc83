-- A row of Cwgl_CommonFeeBills holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Cwgl_CommonFeeBills_FiniteFigures before insert on Cwgl_CommonFeeBills
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.FDBLMONEY) >= 9e999 or (typeof(new.FDBLMONEY) = 'text' and lower(trim(new.FDBLMONEY)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
