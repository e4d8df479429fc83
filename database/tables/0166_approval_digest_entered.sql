-- An approval request records the bill it approved, whichever way it was made: each approval
-- kind names the header table and state column of its bills (the ones its audit hands to the
-- approval), so a request made by a hand-off without an audit before it (the job ticket's cost
-- check at its save) binds to its bill too. And an approval covers what a person enters on the
-- bill: ApprovalWrittenBack lists the columns of the bills of those kinds that others write on
-- them (follow-ups writing back, open-item changes, sign-back, running numbers, approvals), which
-- the approval digest of both editions leaves out.
-- Statements end with a semicolon at the end of a line (see ../README.md).

alter table CheckBillKind add column fstrMasterTable varchar(50);
alter table CheckBillKind add column fstrStateField varchar(50);
update CheckBillKind set fstrMasterTable = 'BGJMaster', fstrStateField = 'fstr4' where fstrBillCode = 'BGJ';
update CheckBillKind set fstrMasterTable = 'OperationMaster', fstrStateField = 'fstr5' where fstrBillCode = 'YWD';
update CheckBillKind set fstrMasterTable = 'OWarehouseMaster', fstrStateField = 'fstr5' where fstrBillCode = 'CKD';
update CheckBillKind set fstrMasterTable = 'ReOWarehouseMaster', fstrStateField = 'fstr4' where fstrBillCode = 'ROW';
update CheckBillKind set fstrMasterTable = 'SaleBillMaster', fstrStateField = 'fstr3' where fstrBillCode = 'SSD';
update CheckBillKind set fstrMasterTable = 'StockOrderMaster', fstrStateField = 'fstr4' where fstrBillCode = 'SOD';
update CheckBillKind set fstrMasterTable = 'IWarehouseMaster', fstrStateField = 'fstrFk' where fstrBillCode = 'RKD';
update CheckBillKind set fstrMasterTable = 'REIWarehouseMaster', fstrStateField = 'fstr4' where fstrBillCode = 'RIW';
update CheckBillKind set fstrMasterTable = 'Cggl_CgglFareMaster', fstrStateField = 'fstr5' where fstrBillCode = 'CFD';
update CheckBillKind set fstrMasterTable = 'Scgl_WaixieMaster', fstrStateField = 'fstr4' where fstrBillCode = 'WXD';
update CheckBillKind set fstrMasterTable = 'WorkBillMaster', fstrStateField = 'fstrStatus' where fstrBillCode = 'GZD';
update CheckBillKind set fstrMasterTable = 'DrawMatMaster', fstrStateField = 'fstrWorkPeriod' where fstrBillCode = 'LLD';
update CheckBillKind set fstrMasterTable = 'IWarehouseMaster', fstrStateField = 'fstrFk' where fstrBillCode = 'FWRK';

create table ApprovalWrittenBack (
    fstrTable   varchar(50) not null,
    fstrColumn  varchar(50) not null,
    primary key (fstrTable, fstrColumn)
);

insert into ApprovalWrittenBack (fstrTable, fstrColumn) values
    ('BGJDetail', 'fdbl1'),
    ('BGJDetail', 'fdblWqClose'),
    ('OperationDetail', 'fdblsendsl'),
    ('OperationDetail', 'fdblxs2'),
    ('WorkBillMaster', 'FBIT5'),
    ('WorkBillMaster', 'fbit4'),
    ('WorkBillMaster', 'fstrPrintID'),
    ('WorkBillMaster', 'fdatFinishDate'),
    ('WorkBillDetail', 'fbitShow'),
    ('OWarehouseMaster', 'fdblwq2'),
    ('OWarehouseMaster', 'fdblwq3'),
    ('OWarehouseMaster', 'fstr8'),
    ('OWarehouseMaster', 'fstrPaymentmode'),
    ('OWarehouseMaster', 'fbitReply'),
    ('OWarehouseMaster', 'fstrHZSignMan'),
    ('OWarehouseMaster', 'fstrhzcontent'),
    ('OWarehouseMaster', 'fstrReplyReason'),
    ('OWarehouseMaster', 'fbitwq1'),
    ('OWarehouseMaster', 'fbitwq2'),
    ('OWarehouseMaster', 'fbitwq3'),
    ('OWarehouseDetail', 'fdblwidth'),
    ('OWarehouseDetail', 'fstrobligate1'),
    ('ReOWarehouseMaster', 'fdblwq2'),
    ('SaleBillMaster', 'fdblSkMoney'),
    ('SaleSettleMaster', 'fdbl4'),
    ('SaleSettleMaster', 'fstrBasis'),
    ('SaleSettleMaster', 'fstrGatheringMode'),
    ('StockOrderDetail', 'fdblArriveQuantity'),
    ('StockOrderDetail', 'fdblNotArriveQuantity'),
    ('IWarehouseMaster', 'fdblwqJE1'),
    ('IWarehouseMaster', 'fdblwqJE2'),
    ('IWarehouseDetail', 'fdblKpQuantity'),
    ('IWarehouseDetail', 'fdblWKpQuantity'),
    ('IWarehouseDetail', 'fdblxs1'),
    ('IWarehouseDetail', 'fdblxs2'),
    ('REIWarehouseMaster', 'fdblwq2'),
    ('Cggl_CgglFareMaster', 'fdblwqje1'),
    ('StockSettleMaster', 'fdbl4'),
    ('StockSettleMaster', 'fstrBasis'),
    ('StockSettleMaster', 'fstrPaymentMode'),
    ('Scgl_WaixieDetail', 'fdbl3'),
    ('ProductIWDetail', 'fdbl5');
