-- A row of WorkbillGx holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger WorkbillGx_FiniteFigures before insert on WorkbillGx
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblProductQuantity) >= 9e999 or (typeof(new.fdblProductQuantity) = 'text' and lower(trim(new.fdblProductQuantity)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblCostQty) >= 9e999 or (typeof(new.fdblCostQty) = 'text' and lower(trim(new.fdblCostQty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblCostMoney) >= 9e999 or (typeof(new.fdblCostMoney) = 'text' and lower(trim(new.fdblCostMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblSbQty) >= 9e999 or (typeof(new.fdblSbQty) = 'text' and lower(trim(new.fdblSbQty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMoney) >= 9e999 or (typeof(new.fdblMoney) = 'text' and lower(trim(new.fdblMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
