-- The purchase return prints its bill with prices and amounts by default (ReportFile/RIW.rmf);
-- its print entry "无金额" prints the layouts kept under a name of its own, whose default is the
-- same bill without prices and amounts (ReportFile/RIW1.rmf).
-- Statements end with a semicolon at the end of a line (see ../README.md).

insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Purc_ReturnGoods_DocuFrm', '采购退货', '采购管理', '采购退货(有金额)', 'RIW', 1),
    ('Purc_ReturnGoods_NoAmount', '采购退货', '采购管理', '采购退货(无金额)', 'RIW1', 1);
