-- A row of Dminfo holds numbers in its figure columns: NaN and the infinities are refused
-- (the server holds the same as checks, postgres/0272).
create trigger Dminfo_FiniteFigures before insert on Dminfo
begin
    select raise(abort, '[FIGURE_NOT_FINITE] 数字栏不能是非数字或无穷大')
     where abs(new.fdbltopbottom) >= 9e999 or (typeof(new.fdbltopbottom) = 'text' and lower(trim(new.fdbltopbottom)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbltb) >= 9e999 or (typeof(new.fdbltb) = 'text' and lower(trim(new.fdbltb)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblleftright) >= 9e999 or (typeof(new.fdblleftright) = 'text' and lower(trim(new.fdblleftright)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbllr) >= 9e999 or (typeof(new.fdbllr) = 'text' and lower(trim(new.fdbllr)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblJd) >= 9e999 or (typeof(new.fdblJd) = 'text' and lower(trim(new.fdblJd)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdblMoney) >= 9e999 or (typeof(new.fdblMoney) = 'text' and lower(trim(new.fdblMoney)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl1) >= 9e999 or (typeof(new.fdbl1) = 'text' and lower(trim(new.fdbl1)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'))
        or abs(new.fdbl2) >= 9e999 or (typeof(new.fdbl2) = 'text' and lower(trim(new.fdbl2)) in ('nan', '-nan', '+nan', 'inf', '-inf', '+inf', 'infinity', '-infinity', '+infinity'));
end;
