-- A change of a row of YsYfAdjust keeps numbers in its figure columns (YsYfAdjust_FiniteFigures).
create trigger YsYfAdjust_FiniteFiguresEdit before update of fdblBILLMoney on YsYfAdjust
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblBILLMoney) >= 9e999 or (typeof(new.fdblBILLMoney) = 'text' and lower(trim(new.fdblBILLMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
