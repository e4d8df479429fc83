-- A change of a row of IWarehouseDetail keeps numbers in its figure columns (IWarehouseDetail_FiniteFigures).
create trigger IWarehouseDetail_FiniteFiguresEdit before update of fdbl5, fdblProductQuantity, fdblkcz, fdblhsPrice, fdblZkl, fdblProductPrice, fdblProductPrice2, fdblbhsPrice, fdblsl, fdblProductMoney, fdblWBMoney, fdblslMoney, fdblslRMBMoney, fdbl4, fdblKpQuantity, fdblWkpQuantity, fdblxs1, fdblxs2, fddbl5, fddblWBMoney, fdbl1 on IWarehouseDetail
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity) >= 9e999 or (typeof(new.fdblProductQuantity) = 'text' and lower(trim(new.fdblProductQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblkcz) >= 9e999 or (typeof(new.fdblkcz) = 'text' and lower(trim(new.fdblkcz)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblhsPrice) >= 9e999 or (typeof(new.fdblhsPrice) = 'text' and lower(trim(new.fdblhsPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblZkl) >= 9e999 or (typeof(new.fdblZkl) = 'text' and lower(trim(new.fdblZkl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice2) >= 9e999 or (typeof(new.fdblProductPrice2) = 'text' and lower(trim(new.fdblProductPrice2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblbhsPrice) >= 9e999 or (typeof(new.fdblbhsPrice) = 'text' and lower(trim(new.fdblbhsPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblsl) >= 9e999 or (typeof(new.fdblsl) = 'text' and lower(trim(new.fdblsl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductMoney) >= 9e999 or (typeof(new.fdblProductMoney) = 'text' and lower(trim(new.fdblProductMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblWBMoney) >= 9e999 or (typeof(new.fdblWBMoney) = 'text' and lower(trim(new.fdblWBMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblslMoney) >= 9e999 or (typeof(new.fdblslMoney) = 'text' and lower(trim(new.fdblslMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblslRMBMoney) >= 9e999 or (typeof(new.fdblslRMBMoney) = 'text' and lower(trim(new.fdblslRMBMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblKpQuantity) >= 9e999 or (typeof(new.fdblKpQuantity) = 'text' and lower(trim(new.fdblKpQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblWkpQuantity) >= 9e999 or (typeof(new.fdblWkpQuantity) = 'text' and lower(trim(new.fdblWkpQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblxs1) >= 9e999 or (typeof(new.fdblxs1) = 'text' and lower(trim(new.fdblxs1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblxs2) >= 9e999 or (typeof(new.fdblxs2) = 'text' and lower(trim(new.fdblxs2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fddbl5) >= 9e999 or (typeof(new.fddbl5) = 'text' and lower(trim(new.fddbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fddblWBMoney) >= 9e999 or (typeof(new.fddblWBMoney) = 'text' and lower(trim(new.fddblWBMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
