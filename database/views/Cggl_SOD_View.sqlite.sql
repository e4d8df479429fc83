-- One row per purchase order line (StockOrderDetail) with its order's header (StockOrderMaster):
-- fdblArriveQuantity received so far, fdblNotArriveQuantity the line's fddbl5 less it, fdblTicketQuantity
-- the line's fdbl1, fdstr1 the item's parent name (Product), fstrxsdd the line's hand number.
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
