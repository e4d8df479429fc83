-- One row per receipt line (with the hand number and the purchaser the lists filter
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
