-- A row of Product holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Product_FiniteFigures before insert on Product
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdblXs) >= 9e999 or (typeof(new.fdblXs) = 'text' and lower(trim(new.fdblXs)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fstrProductInPrice) >= 9e999 or (typeof(new.fstrProductInPrice) = 'text' and lower(trim(new.fstrProductInPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblzjcgjg) >= 9e999 or (typeof(new.fdblzjcgjg) = 'text' and lower(trim(new.fdblzjcgjg)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fstrProductBatchOutPrice) >= 9e999 or (typeof(new.fstrProductBatchOutPrice) = 'text' and lower(trim(new.fstrProductBatchOutPrice)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblmcgsl) >= 9e999 or (typeof(new.fdblmcgsl) = 'text' and lower(trim(new.fdblmcgsl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblCgBz) >= 9e999 or (typeof(new.fdblCgBz) = 'text' and lower(trim(new.fdblCgBz)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblCgShl) >= 9e999 or (typeof(new.fdblCgShl) = 'text' and lower(trim(new.fdblCgShl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl6) >= 9e999 or (typeof(new.fdbl6) = 'text' and lower(trim(new.fdbl6)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl7) >= 9e999 or (typeof(new.fdbl7) = 'text' and lower(trim(new.fdbl7)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblXsBz) >= 9e999 or (typeof(new.fdblXsBz) = 'text' and lower(trim(new.fdblXsBz)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblXsShl) >= 9e999 or (typeof(new.fdblXsShl) = 'text' and lower(trim(new.fdblXsShl)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblbzqts) >= 9e999 or (typeof(new.fdblbzqts) = 'text' and lower(trim(new.fdblbzqts)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
