-- A change of a row of WorkBillControlGx keeps numbers in its figure columns (WorkBillControlGx_FiniteFigures).
create trigger WorkBillControlGx_FiniteFiguresEdit before update of fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4, fdblMatQty5, fdblMatQty6, fdblMatQty7, fdblMatQty8, fdbl2, fdbl3, fdbl4, fdbl5, fdbl6, fdbl7, fdbl8, fdbl9, fdbl14, fdbl15, fdbl16, fdbl17, fdbl18 on WorkBillControlGx
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblYsQty3) >= 9e999 or (typeof(new.fdblYsQty3) = 'text' and lower(trim(new.fdblYsQty3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYsQty4) >= 9e999 or (typeof(new.fdblYsQty4) = 'text' and lower(trim(new.fdblYsQty4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMatQty1) >= 9e999 or (typeof(new.fdblMatQty1) = 'text' and lower(trim(new.fdblMatQty1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMatQty2) >= 9e999 or (typeof(new.fdblMatQty2) = 'text' and lower(trim(new.fdblMatQty2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMatQty3) >= 9e999 or (typeof(new.fdblMatQty3) = 'text' and lower(trim(new.fdblMatQty3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMatQty4) >= 9e999 or (typeof(new.fdblMatQty4) = 'text' and lower(trim(new.fdblMatQty4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMatQty5) >= 9e999 or (typeof(new.fdblMatQty5) = 'text' and lower(trim(new.fdblMatQty5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMatQty6) >= 9e999 or (typeof(new.fdblMatQty6) = 'text' and lower(trim(new.fdblMatQty6)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMatQty7) >= 9e999 or (typeof(new.fdblMatQty7) = 'text' and lower(trim(new.fdblMatQty7)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMatQty8) >= 9e999 or (typeof(new.fdblMatQty8) = 'text' and lower(trim(new.fdblMatQty8)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl3) >= 9e999 or (typeof(new.fdbl3) = 'text' and lower(trim(new.fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl5) >= 9e999 or (typeof(new.fdbl5) = 'text' and lower(trim(new.fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl6) >= 9e999 or (typeof(new.fdbl6) = 'text' and lower(trim(new.fdbl6)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl7) >= 9e999 or (typeof(new.fdbl7) = 'text' and lower(trim(new.fdbl7)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl8) >= 9e999 or (typeof(new.fdbl8) = 'text' and lower(trim(new.fdbl8)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl9) >= 9e999 or (typeof(new.fdbl9) = 'text' and lower(trim(new.fdbl9)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl14) >= 9e999 or (typeof(new.fdbl14) = 'text' and lower(trim(new.fdbl14)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl15) >= 9e999 or (typeof(new.fdbl15) = 'text' and lower(trim(new.fdbl15)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl16) >= 9e999 or (typeof(new.fdbl16) = 'text' and lower(trim(new.fdbl16)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl17) >= 9e999 or (typeof(new.fdbl17) = 'text' and lower(trim(new.fdbl17)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl18) >= 9e999 or (typeof(new.fdbl18) = 'text' and lower(trim(new.fdbl18)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
