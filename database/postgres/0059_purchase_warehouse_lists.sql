-- The purchase and warehouse line lists on the server: the order line view with the line's hand
-- number, the receipt line view with the line's tax
-- rate and the receipt's purchaser, the requisition line view with the bill's serial under the
-- name the requisition list reads, and the material count line view.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per order line (as in 0020), and at the end fstrxsdd, the line's hand number the
-- order line list shows.
create or replace view Cggl_SOD_View as
select m.SOD, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.fstrStockPerson, m.fdatJHDate,
       m.fstrRMBType, m.fdblRMBHL, m.fstrMemo, m.fdblWbMoney as fdblBillWbMoney, m.fdblBillMoney,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrProductUnit, d.fstrmlbh,
       d.fdblProductQuantity, d.fdblProductPrice, d.fdblbhsPrice, d.fdblProductMoney, d.fdblsl, d.fdblslMoney,
       d.fstrjcdw, d.fdblkcz, d.FstrsrcID, d.fdbl1 as fdblTicketQuantity,
       d.fdbl5 as FDdbl5, d.fstr5 as FDstr5, d.fstr2 as FDstr2, d.fdblWBMoney as FDdblWBMoney,
       coalesce(d.fdblArriveQuantity, 0) as fdblArriveQuantity,
       coalesce(d.fdbl5, 0) - coalesce(d.fdblArriveQuantity, 0) as fdblNotArriveQuantity,
       d.fstrxsdd
  from StockOrderMaster m
  join StockOrderDetail d on d.SOD = m.SOD;

-- One row per receipt line (as in 0056, with the hand number and the purchaser the lists filter
-- by), and at the end fdblsl, the line's tax rate the invoicing roots test.
create or replace view Cggl_RKD_View as
select m.RKD, m.fstr4, m.fstrFk, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.fstr3, m.fstrRMBType, m.fdblRMBHL,
       m.fstrMemo, m.fdblBillMoney, m.fdblwqJE1, m.fdblwqJE2, m.fdatJsdate,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrmlbh, d.fstrProductUnit,
       d.fdblProductQuantity, d.fdblProductPrice, d.fdblbhsPrice, d.fdblProductMoney, d.fdblslMoney, d.fdblslRMBMoney,
       d.fdbl4, d.fstrckid, d.fstrckName, d.FstrSrcId, d.FstrSrcOrder, d.fdblKpQuantity, d.fdblWkpQuantity,
       d.fdblxs1, d.fdblxs2,
       d.fdbl5 as fddbl5, d.fstr5 as fdstr5, d.fdblWBMoney as fddblWbmoney, d.fdblsl as fDdblsl,
       d.fstrProductBatch, m.FstrStockDepartName, d.fdblsl
  from IWarehouseMaster m
  join IWarehouseDetail d on d.RKD = m.RKD;

-- One row per requisition line (as in 0027), and at the end Fstr1, the bill's serial.
create or replace view Kcgl_LLD_View as
select m.LLD, m.fstrManualID, m.fstr1 as fstrSerial, m.fbitRedOrBlue, m.fbitIsCheck, m.fbitPrint, m.fstrWorkPeriod,
       m.fdatCheckDate, m.fdatMakedate, m.fstrMakePerson, m.fstrCheckPerson, m.fstrDrawMatId, m.fstrDrawMatName,
       m.FstrStockDepartName, m.fstrFLName, m.fstrMemo as fstrBillMemo,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrmlbh, d.fdbl5, d.fstr5,
       d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney, d.fstrWarehouseID,
       d.fstrWarehouseName, d.fstrjch, d.fstrXh, d.fstrWorkBillID, d.fstrMemo, d.fstrxsdd, d.fstrcogm, d.fstrslx,
       d.fdblxs1, d.fstr1 as fdstr1,
       m.fstr1 as Fstr1
  from DrawMatMaster m
  join DrawMatDetail d on d.LLD = m.LLD;

-- One row per material count line with its bill's header: fdstrWarehouseName the line's
-- warehouse (the bill's when the line names none), the book stock fdbljs / fdblStockQuantity, the
-- counted fdblCheckJs / fdblCheckQuantity and the difference fdblYKQuantity.
create view Kcgl_PDD_View as
select m.PDD, d.fintorder as fintOrder, m.fbitIsCheck, m.fbitPrint, m.fstr4, m.fstrMakePerson, m.fdatMakeDate,
       m.fdatCheckDate, m.fstrCheckPerson, m.fstrCheckid, m.fstrCheckName, m.fstrManualID,
       coalesce(nullif(trim(d.fstrWarehouseName), ''), m.fstrWarehouseName) as fdstrWarehouseName,
       d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrReason, d.fdbljs, d.fdblStockQuantity,
       d.fdblCheckJs, d.fstrProductBatch, d.fdblCheckQuantity, d.fstrproductUnit, d.fdblYKQuantity
  from CheckBillMaster m
  join CheckBillDetail d on d.PDD = m.PDD;
