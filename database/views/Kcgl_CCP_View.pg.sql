-- One row per count line with its bill's header, under the names the count register reads:
-- fddbl1 the book stock, fddbl2 the difference, fdstr5 the custom item, fdstrMemo the line's remark.
create view Kcgl_CCP_View as
select m.CCP, d.fintOrder, m.fbitIsCheck, m.fbitPrint, m.fstrstatus, m.fstrMakePerson, m.fdatMakeDate,
       m.fdatCheckDate, m.fstrCheckPerson, m.Fstrmemo, d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstrProductID,
       d.fstrProductName, d.fstrProductStyle, d.fstr5 as fdstr5, d.fstrProductUnit, d.FDBL1 as fddbl1,
       d.fdblProductQuantity, d.fdbl2 as fddbl2, d.fstrMemo as fdstrMemo
  from Kcgl_CpPDMaster m
  join Kcgl_CpPDDetail d on d.CCP = m.CCP;
