-- One row per order line with its header.
create view Sale_YWD_View as
select m.YWD, d.fintOrder, m.fbitIsCheck, m.fdatMakeDate, m.fstrMakePerson, m.fdatCheckDate,
       m.fstrCustomerID, m.fstrCustomerName, m.fstr3, m.fstrBaseRMBType, m.fstr5,
       d.FstrproductId, d.fstrPrintName, d.fstrPrintStyle, d.fstrPrintUnit, d.fstrPrintQuantity,
       d.fdblPrintPrice, d.fdblMoney, m.fdatJhDate, d.fdblsendSl, d.fdblxs2,
       d.fstr1 as fDstr1, d.fstr2 as Fdstr2, d.fstrgz, d.fstrdz, d.fstr3 as fdstr3, d.fdbl4 as fddbl4
  from OperationMaster m
  join OperationDetail d on d.YWD = m.YWD;
