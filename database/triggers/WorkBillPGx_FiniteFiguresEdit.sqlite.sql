-- A change of a row of WorkBillPGx keeps numbers in its figure columns (WorkBillPGx_FiniteFigures).
create trigger WorkBillPGx_FiniteFiguresEdit before update of fdblCostQty, fdblCostMoney, fdblSbQty on WorkBillPGx
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblCostQty) >= 9e999 or (typeof(new.fdblCostQty) = 'text' and lower(trim(new.fdblCostQty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblCostMoney) >= 9e999 or (typeof(new.fdblCostMoney) = 'text' and lower(trim(new.fdblCostMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblSbQty) >= 9e999 or (typeof(new.fdblSbQty) = 'text' and lower(trim(new.fdblSbQty)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
