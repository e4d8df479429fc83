-- One row per requisition line (DrawMatDetail) with its bill's header (DrawMatMaster); fstrSerial
-- and, at the end, Fstr1 are the bill's serial, fstrBillMemo the header's memo beside the line's.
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
