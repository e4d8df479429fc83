-- A change of a row of BGJDetail keeps numbers in its figure columns (BGJDetail_FiniteFigures).
create trigger BGJDetail_FiniteFiguresEdit before update of fdblProductPrice, fdblProductQuantity, fdblProductMonney, Fdbl1, Fdbl2, Fdbl3, Fdbl4, Fdbl5, fdblsl, fdblProductPrice1, fdblProductPrice2, fdblProductPrice3, fdblProductMonney1, fdblProductMonney2, fdblProductMonney3, fdblProductQuantity1, fdblProductQuantity2, fdblProductQuantity3, fdblWqClose on BGJDetail
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity) >= 9e999 or (typeof(new.fdblProductQuantity) = 'text' and lower(trim(new.fdblProductQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductMonney) >= 9e999 or (typeof(new.fdblProductMonney) = 'text' and lower(trim(new.fdblProductMonney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl2) >= 9e999 or (typeof(new.Fdbl2) = 'text' and lower(trim(new.Fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl3) >= 9e999 or (typeof(new.Fdbl3) = 'text' and lower(trim(new.Fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl4) >= 9e999 or (typeof(new.Fdbl4) = 'text' and lower(trim(new.Fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl5) >= 9e999 or (typeof(new.Fdbl5) = 'text' and lower(trim(new.Fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblsl) >= 9e999 or (typeof(new.fdblsl) = 'text' and lower(trim(new.fdblsl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice1) >= 9e999 or (typeof(new.fdblProductPrice1) = 'text' and lower(trim(new.fdblProductPrice1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice2) >= 9e999 or (typeof(new.fdblProductPrice2) = 'text' and lower(trim(new.fdblProductPrice2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice3) >= 9e999 or (typeof(new.fdblProductPrice3) = 'text' and lower(trim(new.fdblProductPrice3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductMonney1) >= 9e999 or (typeof(new.fdblProductMonney1) = 'text' and lower(trim(new.fdblProductMonney1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductMonney2) >= 9e999 or (typeof(new.fdblProductMonney2) = 'text' and lower(trim(new.fdblProductMonney2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductMonney3) >= 9e999 or (typeof(new.fdblProductMonney3) = 'text' and lower(trim(new.fdblProductMonney3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity1) >= 9e999 or (typeof(new.fdblProductQuantity1) = 'text' and lower(trim(new.fdblProductQuantity1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity2) >= 9e999 or (typeof(new.fdblProductQuantity2) = 'text' and lower(trim(new.fdblProductQuantity2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity3) >= 9e999 or (typeof(new.fdblProductQuantity3) = 'text' and lower(trim(new.fdblProductQuantity3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblWqClose) >= 9e999 or (typeof(new.fdblWqClose) = 'text' and lower(trim(new.fdblWqClose)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
