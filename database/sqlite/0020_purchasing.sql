-- Purchasing in the simple edition: the order and receipt views over the simple edition's own
-- line columns (count fddbl5, count unit fdstr5, amount fddblWBMoney, remark fdstr2). The audit
-- bookkeeping runs in the program.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create view Cggl_SOD_View as
select m.SOD, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.fstrStockPerson, m.fdatJHDate,
       m.fstrRMBType, m.fdblRMBHL, m.fstrMemo, m.fdblWbMoney as fdblBillWbMoney, m.fdblBillMoney,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrProductUnit, d.fstrmlbh,
       d.fdblProductQuantity, d.fdblProductPrice, d.fdblbhsPrice, d.fdblProductMoney, d.fdblsl, d.fdblslMoney,
       d.fstrjcdw, d.fdblkcz, d.FstrsrcID, d.fdbl1 as fdblTicketQuantity,
       d.fddbl5 as FDdbl5, d.fdstr5 as FDstr5, d.fdstr2 as FDstr2, d.fddblWBMoney as FDdblWBMoney,
       coalesce(d.fdblArriveQuantity, 0) as fdblArriveQuantity,
       coalesce(d.fddbl5, 0) - coalesce(d.fdblArriveQuantity, 0) as fdblNotArriveQuantity
  from StockOrderMaster m
  join StockOrderDetail d on d.SOD = m.SOD;

create view Cggl_RKD_View as
select m.RKD, m.fstr4, m.fstrFk, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.fstr3, m.fstrRMBType, m.fdblRMBHL,
       m.fstrMemo, m.fdblBillMoney, m.fdblwqJE1, m.fdblwqJE2, m.fdatJsdate,
       d.fintOrder, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstrmlbh, d.fstrProductUnit,
       d.fdblProductQuantity, d.fdblProductPrice, d.fdblbhsPrice, d.fdblProductMoney, d.fdblslMoney, d.fdblslRMBMoney,
       d.fdbl4, d.fstrckid, d.fstrckName, d.FstrSrcId, d.FstrSrcOrder, d.fdblKpQuantity, d.fdblWkpQuantity,
       d.fdblxs1, d.fdblxs2,
       d.fddbl5 as fddbl5, d.fdstr5 as fdstr5, d.fddblWBMoney as fddblWbmoney, d.fdblsl as fDdblsl
  from IWarehouseMaster m
  join IWarehouseDetail d on d.RKD = m.RKD;
