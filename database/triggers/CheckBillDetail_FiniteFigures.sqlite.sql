-- A row of CheckBillDetail holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger CheckBillDetail_FiniteFigures before insert on CheckBillDetail
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblStockQuantity) >= 9e999 or (typeof(new.fdblStockQuantity) = 'text' and lower(trim(new.fdblStockQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblCheckQuantity) >= 9e999 or (typeof(new.fdblCheckQuantity) = 'text' and lower(trim(new.fdblCheckQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fstrProductMoney) >= 9e999 or (typeof(new.fstrProductMoney) = 'text' and lower(trim(new.fstrProductMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblYKQuantity) >= 9e999 or (typeof(new.fdblYKQuantity) = 'text' and lower(trim(new.fdblYKQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.Fdbllength) >= 9e999 or (typeof(new.Fdbllength) = 'text' and lower(trim(new.Fdbllength)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblwidth) >= 9e999 or (typeof(new.fdblwidth) = 'text' and lower(trim(new.fdblwidth)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbljs) >= 9e999 or (typeof(new.fdbljs) = 'text' and lower(trim(new.fdbljs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblCheckJs) >= 9e999 or (typeof(new.fdblCheckJs) = 'text' and lower(trim(new.fdblCheckJs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
