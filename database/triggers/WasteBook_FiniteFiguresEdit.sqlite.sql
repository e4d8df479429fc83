-- A change of a row of WasteBook keeps numbers in its figure columns (WasteBook_FiniteFigures).
create trigger WasteBook_FiniteFiguresEdit before update of CwInMoney, CwOutMoney, CwbalanceMoney on WasteBook
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.CwInMoney) >= 9e999 or (typeof(new.CwInMoney) = 'text' and lower(trim(new.CwInMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.CwOutMoney) >= 9e999 or (typeof(new.CwOutMoney) = 'text' and lower(trim(new.CwOutMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.CwbalanceMoney) >= 9e999 or (typeof(new.CwbalanceMoney) = 'text' and lower(trim(new.CwbalanceMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
