-- Sales returns (ROW) as their window and audit keep them: the open receivable fdblwq2 of a
-- return that names no delivery note (a return of a note lowers the note's fdblwq2 instead), the
-- return's default print layout (ReportFile/ROW.rmf), and the line view Sale_ROW_View again with
-- the maker's user id and the open receivable beside the other header columns.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table ReOWarehouseMaster add column fdblwq2 numeric(18,4) default 0;

-- The receivables read a customer's returns by make date.
create index ReOWarehouseMaster_Customer on ReOWarehouseMaster (fstrCustomerID, fdatMakeDate);

insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Market_ReturnGoods_DocuFrm', '退货单', '销售管理', '退货单', 'ROW', 1);

drop view if exists Sale_ROW_View;
