-- One row per quotation line with its header; line columns that clash with the header carry
-- the prefix fd (fdstr2 the process text, fddbl1 the quantity taken into orders).
create view Sale_BJD_View as
select m.BGJ, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fbitManager, m.fstrStatus,
       m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson, m.fdatCheckDate, m.fstrCustomerID,
       m.fstrCustomerName, m.fstrCustomerContactName, m.fstr5, m.fstrOfficePhotoNumber, m.fstrywyid,
       m.fstrywyName, m.fstrFkModeid, m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fstrRMBType, m.fdblRMBHL,
       m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fdatJHDate, m.Fstrmemo, m.Fstr1, m.fstr2,
       m.fstrCustomerAddressName, m.fstr7, m.fstr10, m.fstr3, m.fdblWbMoney, m.fdbl6, m.fdblBillMoney,
       m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fintVersion, d.fintOrder,
       d.fstrProductID, d.fstrProductStyle, d.fstrProductName, d.fdblProductPrice, d.fstrProductUnit,
       d.fdblProductQuantity, d.fdblProductMonney, d.Fstr1 as fdstr1, d.Fstr2 as fdstr2,
       d.Fstr3 as fdstr3, d.Fstr4 as fdstr4, d.Fstr5 as fdstr5, d.Fstr6, d.Fstr7 as fdstr7, d.Fstr8,
       d.Fstr9, d.Fstr10 as fdstr10, d.Fdbl1 as fddbl1, d.Fdbl2 as fddbl2, d.Fdbl3 as fddbl3,
       d.Fdbl4 as fddbl4, d.Fdbl5 as fddbl5, d.Fdat1, d.Fbit1, d.Fstrmemo as fdstrmemo, d.fdblsl,
       d.fdblProductPrice1, d.fdblProductPrice2, d.fdblProductPrice3, d.fdblProductMonney1,
       d.fdblProductMonney2, d.fdblProductMonney3, d.fdblProductQuantity1, d.fdblProductQuantity2,
       d.fdblProductQuantity3, d.fdblWqClose
  from BGJMaster m
  join BGJDetail d on d.BGJ = m.BGJ;
