-- The purchase and warehouse line lists in the simple edition: the order line view with the
-- material group of the line, the receipt line view with the line's tax rate and the receipt's
-- purchaser, the requisition line view with the bill's serial (see ../README.md).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- One row per order line (as in 0020), and at the end fdstr1, the material's group, which the
-- order line list's tree offers.
drop view Cggl_SOD_View;
create view Cggl_SOD_View as
select m.SOD, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.fstrStockPerson, m.fdatJHDate,
       m.fstrRMBType, m.fdblRMBHL, m.fstrMemo, m.fdblWbMoney as fdblBillWbMoney, m.fdblBillMoney,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrProductUnit, d.fstrmlbh,
       d.fdblProductQuantity, d.fdblProductPrice, d.fdblbhsPrice, d.fdblProductMoney, d.fdblsl, d.fdblslMoney,
       d.fstrjcdw, d.fdblkcz, d.FstrsrcID, d.fdbl1 as fdblTicketQuantity,
       d.fddbl5 as FDdbl5, d.fdstr5 as FDstr5, d.fdstr2 as FDstr2, d.fddblWBMoney as FDdblWBMoney,
       coalesce(d.fdblArriveQuantity, 0) as fdblArriveQuantity,
       coalesce(d.fddbl5, 0) - coalesce(d.fdblArriveQuantity, 0) as fdblNotArriveQuantity,
       d.fstrxsdd,
       (select p.fstrparentproductname from Product p where p.fstrProductID = d.fstrProductID) as fdstr1
  from StockOrderMaster m
  join StockOrderDetail d on d.SOD = m.SOD;

drop view Cggl_RKD_View;
create view Cggl_RKD_View as
select m.RKD, m.fstr4, m.fstrFk, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.fstr3, m.fstrRMBType, m.fdblRMBHL,
       m.fstrMemo, m.fdblBillMoney, m.fdblwqJE1, m.fdblwqJE2, m.fdatJsdate,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrmlbh, d.fstrProductUnit,
       d.fdblProductQuantity, d.fdblProductPrice, d.fdblbhsPrice, d.fdblProductMoney, d.fdblslMoney, d.fdblslRMBMoney,
       d.fdbl4, d.fstrckid, d.fstrckName, d.FstrSrcId, d.FstrSrcOrder, d.fdblKpQuantity, d.fdblWkpQuantity,
       d.fdblxs1, d.fdblxs2,
       d.fddbl5 as fddbl5, d.fdstr5 as fdstr5, d.fddblWBMoney as fddblWbmoney, d.fdblsl as fDdblsl,
       d.fstrProductBatch, m.FstrStockDepartName, d.fdblsl
  from IWarehouseMaster m
  join IWarehouseDetail d on d.RKD = m.RKD;

drop view Kcgl_LLD_View;
create view Kcgl_LLD_View as
select m.LLD, m.fstrManualID, m.fstr1 as fstrSerial, m.fbitRedOrBlue, m.fbitIsCheck, m.fbitPrint, m.fstrWorkPeriod,
       m.fdatCheckDate, m.fdatMakedate, m.fstrMakePerson, m.fstrCheckPerson, m.fstrDrawMatId, m.fstrDrawMatName,
       m.FstrStockDepartName, m.fstrFLName, m.fstrMemo as fstrBillMemo,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrmlbh, d.fdbl5, d.fstr5,
       d.fdblProductQuantity, d.fstrProductUnit, d.fdblProductPrice, d.fdblProductMoney, d.fstrWarehouseID,
       d.fstrWarehouseName, d.fstrjch, d.fstrXh, d.fstrWorkBillID, d.fstrMemo, d.fstrxsdd, d.fstrcogm, d.fstrslx,
       d.fdblxs1, d.fdstr1 as fdstr1,
       m.fstr1 as Fstr1
  from DrawMatMaster m
  join DrawMatDetail d on d.LLD = m.LLD;
