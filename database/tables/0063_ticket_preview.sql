-- The sample card of a printed item: one card per item (its layout facts, post-press work, the
-- material, the date the sample went out and the picture), read by the ticket, its preview and
-- the printed-item picker.
-- Statements end with a semicolon at the end of a line (see ../README.md).
alter table Base_CpNameDetail1 add column fstrCpName varchar(50);
alter table Base_CpNameDetail1 add column fstrCustomerid varchar(50);
alter table Base_CpNameDetail1 add column fstrCustomerName varchar(50);
alter table Base_CpNameDetail1 add column fstrCpStyle varchar(50);
alter table Base_CpNameDetail1 add column fdbl3 numeric(18,4);
alter table Base_CpNameDetail1 add column fdbl4 numeric(18,4);
alter table Base_CpNameDetail1 add column fdatMakedate timestamp(0);
alter table Base_CpNameDetail1 add column fstrMakePerson varchar(50);
alter table Base_CpNameDetail1 add column fstrGx varchar(500);
alter table Base_CpNameDetail1 add column fdatSydate timestamp(0);
alter table Base_CpNameDetail1 add column fstrMatid varchar(500);
alter table Base_CpNameDetail1 add column fstrMatName varchar(500);
