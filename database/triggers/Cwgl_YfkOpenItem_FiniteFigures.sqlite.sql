-- A row of Cwgl_YfkOpenItem holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Cwgl_YfkOpenItem_FiniteFigures before insert on Cwgl_YfkOpenItem
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblBillMoney) >= 9e999 or (typeof(new.fdblBillMoney) = 'text' and lower(trim(new.fdblBillMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblwq) >= 9e999 or (typeof(new.fdblwq) = 'text' and lower(trim(new.fdblwq)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
