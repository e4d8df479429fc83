-- The purchase plan hides a material need by ticket and material in both the ticket's material
-- rows and its post-press rows: the post-press rows get the same "dealt with" mark.
alter table WorkbillGx add column fbitShow smallint default 0;

-- The internal cooperation note prints the shipped template ReportFile/XZD.rmf.
insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Manu_Bill_InsideAgreement_DocuFrm', '内部协作单', '生产管理', '内部协作单', 'XZD', 1);
