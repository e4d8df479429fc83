-- A change of a row of SaleBillKp keeps numbers in its figure columns (SaleBillKp_FiniteFigures).
create trigger SaleBillKp_FiniteFiguresEdit before update of FdblKpMoney, Fdbl1 on SaleBillKp
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.FdblKpMoney) >= 9e999 or (typeof(new.FdblKpMoney) = 'text' and lower(trim(new.FdblKpMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
