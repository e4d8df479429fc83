-- Rows every new database needs, on both engines.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- The account periods depend on the date, so no migration writes them: the
-- program adds them (postgres/0004_seed.sql, sqlite/ensure_account_periods.sql).

-- Options whose default is a value rather than an empty or unticked box.
-- Writing them keeps the defaults when the settings window later saves an
-- empty edit as 0 (decimals, units, business type, reconcile day).
insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm11', '-1');
insert into CodeRuls (ProjName, CodeRuls) values ('YbszCbm17', '商务印刷');
insert into CodeRuls (ProjName, CodeRuls) values ('XsCbm2', '2');
insert into CodeRuls (ProjName, CodeRuls) values ('XsCbm3', '3');
insert into CodeRuls (ProjName, CodeRuls) values ('XsCbm4', '2');
insert into CodeRuls (ProjName, CodeRuls) values ('XsCbm11', '标准');
insert into CodeRuls (ProjName, CodeRuls) values ('XsCbm12', '0');
insert into CodeRuls (ProjName, CodeRuls) values ('XsCbm14', 'cm');
insert into CodeRuls (ProjName, CodeRuls) values ('XsCbm15', 'cm');
insert into CodeRuls (ProjName, CodeRuls) values ('Jzdate', '26');
