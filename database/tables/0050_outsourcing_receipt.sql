-- Outsourcing receipts ("发外入库") share the purchase receipt's tables (IWarehouseMaster,
-- IWarehouseDetail) and are told apart by fstr4. A receipt line names the job ticket's
-- hand-written number (fstrProductBatch) and customer (fstrWarehouseName) and keeps the job-ticket
-- process amount of the order line it came from (fdbl1); the window's print layout prints the
-- shipped template ReportFile/FWR.rmf.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table IWarehouseDetail add column fdbl1 numeric(18,6);
alter table IWarehouseDetail add column fstrProductBatch varchar(30);
alter table IWarehouseDetail add column fstrWarehouseName varchar(50);

insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Manu_OutProcessInStorage_DocuFrm', '发外入库', '生产管理', '发外入库单', 'FWR', 1);
