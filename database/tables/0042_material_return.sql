-- Material returns (LLD with fbitRedOrBlue set): the registers that keep requisitions and returns
-- apart, and the return's default print layout.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The return prints its bill like the requisition: the shipped template ReportFile/TLD.rmf.
insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Stora_QuitMater_DocuFrm', '生产退料', '库存管理', '生产退料', 'TLD', 1);
