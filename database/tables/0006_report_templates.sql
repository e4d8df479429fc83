-- Print layouts added on one workstation must print on every other: the layout's template
-- is kept in the database beside its REPORT row. The files under ReportFile remain the fixed
-- templates shipped with the program and a local copy of each layout.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table REPORT add column fstrTemplate text;

create unique index REPORT_FormFile on REPORT (fsrtFormName, fstrFileName);
