-- Material returns (LLD with fbitRedOrBlue set): the registers that keep requisitions and returns
-- apart, and the return's default print layout.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The requisitions alone (issues, additional issues, write-offs), for their register.
create view DrawMatIssue_View as
select * from DrawMatMaster where coalesce(fbitRedOrBlue, 0) = 0;

-- One row per line of a material return, with its bill's header.
create view Kcgl_TLD_View as
select * from Kcgl_LLD_View where coalesce(fbitRedOrBlue, 0) <> 0;

-- The return prints its bill like the requisition: the shipped template ReportFile/TLD.rmf.
insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Stora_QuitMater_DocuFrm', '生产退料', '库存管理', '生产退料', 'TLD', 1);
