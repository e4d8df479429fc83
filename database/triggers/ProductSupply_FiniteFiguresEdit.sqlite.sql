-- A change of a row of ProductSupply keeps numbers in its figure columns (ProductSupply_FiniteFigures).
create trigger ProductSupply_FiniteFiguresEdit before update of fdblProductPrice on ProductSupply
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblProductPrice) >= 9e999 or (typeof(new.fdblProductPrice) = 'text' and lower(trim(new.fdblProductPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
