-- A change of a row of SaleBillMaster keeps numbers in its figure columns (SaleBillMaster_FiniteFigures).
create trigger SaleBillMaster_FiniteFiguresEdit before update of fdblFkMonth, fdblFkTs, fdblRMBHL, fdblBaseRMBHL, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdblFyS, fdblWbMoney, fdblBillMoney, fdblSkMoney, fdblyzf, fdblye on SaleBillMaster
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblFkMonth) >= 9e999 or (typeof(new.fdblFkMonth) = 'text' and lower(trim(new.fdblFkMonth)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblFkTs) >= 9e999 or (typeof(new.fdblFkTs) = 'text' and lower(trim(new.fdblFkTs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblRMBHL) >= 9e999 or (typeof(new.fdblRMBHL) = 'text' and lower(trim(new.fdblRMBHL)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblBaseRMBHL) >= 9e999 or (typeof(new.fdblBaseRMBHL) = 'text' and lower(trim(new.fdblBaseRMBHL)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl3) >= 9e999 or (typeof(new.fdbl3) = 'text' and lower(trim(new.fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblFyS) >= 9e999 or (typeof(new.fdblFyS) = 'text' and lower(trim(new.fdblFyS)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblWbMoney) >= 9e999 or (typeof(new.fdblWbMoney) = 'text' and lower(trim(new.fdblWbMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblBillMoney) >= 9e999 or (typeof(new.fdblBillMoney) = 'text' and lower(trim(new.fdblBillMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblSkMoney) >= 9e999 or (typeof(new.fdblSkMoney) = 'text' and lower(trim(new.fdblSkMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblyzf) >= 9e999 or (typeof(new.fdblyzf) = 'text' and lower(trim(new.fdblyzf)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblye) >= 9e999 or (typeof(new.fdblye) = 'text' and lower(trim(new.fdblye)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
