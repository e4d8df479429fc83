-- A change of a row of Scgl_WaixieDetail keeps numbers in its figure columns (Scgl_WaixieDetail_FiniteFigures).
create trigger Scgl_WaixieDetail_FiniteFiguresEdit before update of fdblProductQuantity, fdblProductPrice, fdblProductMoney, fdblJiaoHuoQuantity, fdblFaliaoQuantity, fdblJiagongFee, fdblJiaoHuoJinDu, fdbl1, fdbl2, fdbl3, fdbl4, fdbl5, fdbl6, fdbl7 on Scgl_WaixieDetail
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblProductQuantity) >= 9e999 or (typeof(new.fdblProductQuantity) = 'text' and lower(trim(new.fdblProductQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductMoney) >= 9e999 or (typeof(new.fdblProductMoney) = 'text' and lower(trim(new.fdblProductMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblJiaoHuoQuantity) >= 9e999 or (typeof(new.fdblJiaoHuoQuantity) = 'text' and lower(trim(new.fdblJiaoHuoQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblFaliaoQuantity) >= 9e999 or (typeof(new.fdblFaliaoQuantity) = 'text' and lower(trim(new.fdblFaliaoQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblJiagongFee) >= 9e999 or (typeof(new.fdblJiagongFee) = 'text' and lower(trim(new.fdblJiagongFee)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblJiaoHuoJinDu) >= 9e999 or (typeof(new.fdblJiaoHuoJinDu) = 'text' and lower(trim(new.fdblJiaoHuoJinDu)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl3) >= 9e999 or (typeof(new.fdbl3) = 'text' and lower(trim(new.fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl6) >= 9e999 or (typeof(new.fdbl6) = 'text' and lower(trim(new.fdbl6)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl7) >= 9e999 or (typeof(new.fdbl7) = 'text' and lower(trim(new.fdbl7)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
