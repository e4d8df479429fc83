-- One row per scrap line with its bill's header: fdstrMemo the reason, fstrMemo the bill's remark.
create view Kcgl_BFD_View as
select m.BFD, d.fintOrder, m.fbitIsCheck, m.fbitPrint, m.fstrstatus, m.fstrMakePerson, m.fdatMakeDate,
       m.fdatCheckDate, m.fstrCheckPerson, m.Fstrmemo as fstrMemo, d.fstr1 as fdstr1, d.fstr2 as fdstr2,
       d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fstr5 as fdstr5, d.fdblProductQuantity,
       d.fstrProductUnit, d.fdblProductMoney, d.fstrMemo as fdstrMemo
  from Kcgl_CpbfMaster m
  join Kcgl_CpbfDetail d on d.BFD = m.BFD;
