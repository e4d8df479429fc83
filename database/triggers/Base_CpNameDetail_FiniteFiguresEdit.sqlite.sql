-- A change of a row of Base_CpNameDetail keeps numbers in its figure columns (Base_CpNameDetail_FiniteFigures).
create trigger Base_CpNameDetail_FiniteFiguresEdit before update of fdbl1 on Base_CpNameDetail
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
