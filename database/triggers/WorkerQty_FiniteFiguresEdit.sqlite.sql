-- A change of a row of WorkerQty keeps numbers in its figure columns (WorkerQty_FiniteFigures).
create trigger WorkerQty_FiniteFiguresEdit before update of Fdblproductqty, Fdblproductprice, Fdblproductmoney, Fdblqty, Fdblwageprice, Fdblwage, Fdbl1, Fdbl2, Fdbl3, Fdbl4, Fdbl5 on WorkerQty
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.Fdblproductqty) >= 9e999 or (typeof(new.Fdblproductqty) = 'text' and lower(trim(new.Fdblproductqty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdblproductprice) >= 9e999 or (typeof(new.Fdblproductprice) = 'text' and lower(trim(new.Fdblproductprice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdblproductmoney) >= 9e999 or (typeof(new.Fdblproductmoney) = 'text' and lower(trim(new.Fdblproductmoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdblqty) >= 9e999 or (typeof(new.Fdblqty) = 'text' and lower(trim(new.Fdblqty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdblwageprice) >= 9e999 or (typeof(new.Fdblwageprice) = 'text' and lower(trim(new.Fdblwageprice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdblwage) >= 9e999 or (typeof(new.Fdblwage) = 'text' and lower(trim(new.Fdblwage)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl2) >= 9e999 or (typeof(new.Fdbl2) = 'text' and lower(trim(new.Fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl3) >= 9e999 or (typeof(new.Fdbl3) = 'text' and lower(trim(new.Fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl4) >= 9e999 or (typeof(new.Fdbl4) = 'text' and lower(trim(new.Fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl5) >= 9e999 or (typeof(new.Fdbl5) = 'text' and lower(trim(new.Fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
