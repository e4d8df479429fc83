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
