-- A die number names one die: the job ticket's die panel and the die card refuse a number already
-- stored, and this index keeps two workstations from storing the same number at once. Rows
-- without a number (the table holds other kinds of rows) are not concerned.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create unique index Dminfo_Dmid_unique on Dminfo (Dmid) where Dmid <> '';

-- The die list's rows: every column of a die but its drawing, so that listing, refreshing and
-- filtering thousands of dies never reads their files.
create view Dminfo_List as
select fintID, Dmid, fstrType, fstrGA, fstr1, fstrSupplyid, fstrSupplyName, fstrlength, fstrwidth, fstrMemo, fstrGzd,
       fstr2, fdbltopbottom, fdbltb, fdblleftright, fdbllr, fdblJd, fdblMoney, fdbl1, fdbl2, fdatcheckdate
from Dminfo;
