-- The purchase plan hides a material need by ticket and material in both the ticket's material
-- rows and its post-press rows: the post-press rows get the same "dealt with" mark.
alter table WorkbillGx add column fbitShow smallint default 0;
