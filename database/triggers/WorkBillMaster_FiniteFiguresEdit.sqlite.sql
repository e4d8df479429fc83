-- A change of a row of WorkBillMaster keeps numbers in its figure columns (WorkBillMaster_FiniteFigures).
create trigger WorkBillMaster_FiniteFiguresEdit before update of fdblBillMoney, fdbl1, fdbl2, fdblFLty, fdblZZty, fdblYGty, fdblGYty, fdblTotalMoney on WorkBillMaster
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblBillMoney) >= 9e999 or (typeof(new.fdblBillMoney) = 'text' and lower(trim(new.fdblBillMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblFLty) >= 9e999 or (typeof(new.fdblFLty) = 'text' and lower(trim(new.fdblFLty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblZZty) >= 9e999 or (typeof(new.fdblZZty) = 'text' and lower(trim(new.fdblZZty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYGty) >= 9e999 or (typeof(new.fdblYGty) = 'text' and lower(trim(new.fdblYGty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblGYty) >= 9e999 or (typeof(new.fdblGYty) = 'text' and lower(trim(new.fdblGYty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblTotalMoney) >= 9e999 or (typeof(new.fdblTotalMoney) = 'text' and lower(trim(new.fdblTotalMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
