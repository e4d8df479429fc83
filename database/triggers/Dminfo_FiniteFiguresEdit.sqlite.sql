-- A change of a row of Dminfo keeps numbers in its figure columns (Dminfo_FiniteFigures).
create trigger Dminfo_FiniteFiguresEdit before update of fdbltopbottom, fdbltb, fdblleftright, fdbllr, fdblJd, fdblMoney, fdbl1, fdbl2 on Dminfo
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
