-- The die list's rows: every column of a die but its drawing, so that listing, refreshing and
-- filtering thousands of dies never reads their files.
create view Dminfo_List as
select fintID, Dmid, fstrType, fstrGA, fstr1, fstrSupplyid, fstrSupplyName, fstrlength, fstrwidth, fstrMemo, fstrGzd,
       fstr2, fdbltopbottom, fdbltb, fdblleftright, fdbllr, fdblJd, fdblMoney, fdbl1, fdbl2, fdatcheckdate
from Dminfo;
