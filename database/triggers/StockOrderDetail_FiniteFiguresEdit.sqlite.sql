-- A change of a row of StockOrderDetail keeps numbers in its figure columns (StockOrderDetail_FiniteFigures).
create trigger StockOrderDetail_FiniteFiguresEdit before update of fdblProductPrice, fdblProductQuantity, fdblProductMoney, fdblArriveQuantity, fdblNotArriveQuantity, Fdbl1, Fdbl2, fdblbhsPrice, fdblhsPrice, fdblZkl, fdblsl, fdblslMoney, fdblslRMBMoney, fdblWBMoney, fdbl4, fdbl5, fdblProductPrice2, fdblkcz, fddbl5, fddblWBMoney on StockOrderDetail
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity) >= 9e999 or (typeof(new.fdblProductQuantity) = 'text' and lower(trim(new.fdblProductQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductMoney) >= 9e999 or (typeof(new.fdblProductMoney) = 'text' and lower(trim(new.fdblProductMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblArriveQuantity) >= 9e999 or (typeof(new.fdblArriveQuantity) = 'text' and lower(trim(new.fdblArriveQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblNotArriveQuantity) >= 9e999 or (typeof(new.fdblNotArriveQuantity) = 'text' and lower(trim(new.fdblNotArriveQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl2) >= 9e999 or (typeof(new.Fdbl2) = 'text' and lower(trim(new.Fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblbhsPrice) >= 9e999 or (typeof(new.fdblbhsPrice) = 'text' and lower(trim(new.fdblbhsPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblhsPrice) >= 9e999 or (typeof(new.fdblhsPrice) = 'text' and lower(trim(new.fdblhsPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblZkl) >= 9e999 or (typeof(new.fdblZkl) = 'text' and lower(trim(new.fdblZkl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblsl) >= 9e999 or (typeof(new.fdblsl) = 'text' and lower(trim(new.fdblsl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblslMoney) >= 9e999 or (typeof(new.fdblslMoney) = 'text' and lower(trim(new.fdblslMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblslRMBMoney) >= 9e999 or (typeof(new.fdblslRMBMoney) = 'text' and lower(trim(new.fdblslRMBMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblWBMoney) >= 9e999 or (typeof(new.fdblWBMoney) = 'text' and lower(trim(new.fdblWBMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice2) >= 9e999 or (typeof(new.fdblProductPrice2) = 'text' and lower(trim(new.fdblProductPrice2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblkcz) >= 9e999 or (typeof(new.fdblkcz) = 'text' and lower(trim(new.fdblkcz)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fddbl5) >= 9e999 or (typeof(new.fddbl5) = 'text' and lower(trim(new.fddbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fddblWBMoney) >= 9e999 or (typeof(new.fddblWBMoney) = 'text' and lower(trim(new.fddblWBMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
