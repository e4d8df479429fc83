-- A row of WorkbillProduct holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger WorkbillProduct_FiniteFigures before insert on WorkbillProduct
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblYwdQty) >= 9e999 or (typeof(new.fdblYwdQty) = 'text' and lower(trim(new.fdblYwdQty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductQuantity) >= 9e999 or (typeof(new.fdblProductQuantity) = 'text' and lower(trim(new.fdblProductQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.FdblProductMoney) >= 9e999 or (typeof(new.FdblProductMoney) = 'text' and lower(trim(new.FdblProductMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl4) >= 9e999 or (typeof(new.fdbl4) = 'text' and lower(trim(new.fdbl4)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl1) >= 9e999 or (typeof(new.Fdbl1) = 'text' and lower(trim(new.Fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl3) >= 9e999 or (typeof(new.Fdbl3) = 'text' and lower(trim(new.Fdbl3)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl5) >= 9e999 or (typeof(new.Fdbl5) = 'text' and lower(trim(new.Fdbl5)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl2) >= 9e999 or (typeof(new.Fdbl2) = 'text' and lower(trim(new.Fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl6) >= 9e999 or (typeof(new.Fdbl6) = 'text' and lower(trim(new.Fdbl6)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblKc) >= 9e999 or (typeof(new.fdblKc) = 'text' and lower(trim(new.fdblKc)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbl7) >= 9e999 or (typeof(new.Fdbl7) = 'text' and lower(trim(new.Fdbl7)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMaterialsKQty) >= 9e999 or (typeof(new.fdblMaterialsKQty) = 'text' and lower(trim(new.fdblMaterialsKQty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMaterialsTSty) >= 9e999 or (typeof(new.fdblMaterialsTSty) = 'text' and lower(trim(new.fdblMaterialsTSty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblSumMachineQty) >= 9e999 or (typeof(new.fdblSumMachineQty) = 'text' and lower(trim(new.fdblSumMachineQty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMaterialsSFty) >= 9e999 or (typeof(new.fdblMaterialsSFty) = 'text' and lower(trim(new.fdblMaterialsSFty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMatQty) >= 9e999 or (typeof(new.fdblMatQty) = 'text' and lower(trim(new.fdblMatQty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblPositiveColor) >= 9e999 or (typeof(new.fdblPositiveColor) = 'text' and lower(trim(new.fdblPositiveColor)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblPositiveSpecialColor) >= 9e999 or (typeof(new.fdblPositiveSpecialColor) = 'text' and lower(trim(new.fdblPositiveSpecialColor)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblOppositeColor) >= 9e999 or (typeof(new.fdblOppositeColor) = 'text' and lower(trim(new.fdblOppositeColor)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblOppositeSpecialColor) >= 9e999 or (typeof(new.fdblOppositeSpecialColor) = 'text' and lower(trim(new.fdblOppositeSpecialColor)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblflty) >= 9e999 or (typeof(new.fdblflty) = 'text' and lower(trim(new.fdblflty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblzzty) >= 9e999 or (typeof(new.fdblzzty) = 'text' and lower(trim(new.fdblzzty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblygty) >= 9e999 or (typeof(new.fdblygty) = 'text' and lower(trim(new.fdblygty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblgyty) >= 9e999 or (typeof(new.fdblgyty) = 'text' and lower(trim(new.fdblgyty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblLSMoney) >= 9e999 or (typeof(new.fdblLSMoney) = 'text' and lower(trim(new.fdblLSMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblCarriedDelivered) >= 9e999 or (typeof(new.fdblCarriedDelivered) = 'text' and lower(trim(new.fdblCarriedDelivered)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
