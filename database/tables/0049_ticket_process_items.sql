-- The run-time items of a process panel as the row's add left them: one "id=value" pair per
-- line (the item's catalogue id, its value), so reopening the row puts each value back into its
-- own item, whatever the catalogue's order has become since.
-- Statements end with a semicolon at the end of a line (see ../README.md).
alter table WorkBillDMGx add column fstrItems varchar(4000);
alter table WorkBillPGx add column fstrItems varchar(4000);
alter table WorkbillGx add column fstrItems varchar(4000);
