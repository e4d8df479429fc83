-- One row per purchase receipt line (IWarehouseDetail) with its receipt's header (IWarehouseMaster);
-- line columns whose name the header also has carry the prefix "fd" (fddbl5, fdstr5, fddblWbmoney);
-- fdblsl at the end is the line's tax rate the invoicing roots test.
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
