-- Cash and bank transfers and receivable/payable adjustments: the adjustment's print layout.
-- The transfer prints through its list only.
-- Statements end with a semicolon at the end of a line (see ../README.md).

insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Finan_AdjustReceivableAndDue_DocuFrm', '财务调整', '财务管理', '财务调整单', 'TJD', 1);
