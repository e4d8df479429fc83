-- The job ticket's second print format beside its default layout: the production sheet with
-- materials and post-press materials (ReportFile/GZD2.rmf).
-- Statements end with a semicolon at the end of a line (see ../README.md).

insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Manu_Printing_DocuFrm', '印刷工单', '生产管理', '印刷工单格式2', 'GZD2', 0);
