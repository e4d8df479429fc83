-- A die number names one die: the job ticket's die panel and the die card refuse a number already
-- stored, and this index keeps two workstations from storing the same number at once. Rows
-- without a number (the table holds other kinds of rows) are not concerned.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create unique index Dminfo_Dmid_unique on Dminfo (Dmid) where Dmid <> '';
