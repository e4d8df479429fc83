-- A change of a row of WorkBillDetail keeps numbers in its figure columns (WorkBillDetail_FiniteFigures).
create trigger WorkBillDetail_FiniteFiguresEdit before update of fdblActiveQuantity, fdblSfQuantity, FdblKs, fdblProductQuantity, fdblProductPrice, FdblMoney, Fdbl1 on WorkBillDetail
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblActiveQuantity) >= 9e999 or (typeof(new.fdblActiveQuantity) = 'text' and lower(trim(new.fdblActiveQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblSfQuantity) >= 9e999 or (typeof(new.fdblSfQuantity) = 'text' and lower(trim(new.fdblSfQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.FdblKs) >= 9e999 or (typeof(new.FdblKs) = 'text' and lower(trim(new.FdblKs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity) >= 9e999 or (typeof(new.fdblProductQuantity) = 'text' and lower(trim(new.fdblProductQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.FdblMoney) >= 9e999 or (typeof(new.FdblMoney) = 'text' and lower(trim(new.FdblMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
