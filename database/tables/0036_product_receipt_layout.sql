-- The finished-goods receipt prints its bill at once, like the other documents: its default
-- layout prints the shipped template ReportFile/PKD.rmf.
-- Statements end with a semicolon at the end of a line (see ../README.md).

insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Stora_ProductInStorage_DocuFrm', '成品入库', '库存管理', '成品入库单', 'PKD', 1);
