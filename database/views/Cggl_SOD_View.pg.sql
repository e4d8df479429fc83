-- One row per order line, and at the end fstrxsdd, the line's hand number the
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
