-- One row per order line with its order. The order keeps its own column names; the line columns
-- whose names the order also has carry the prefix fd (FDstr2 the process, fdstr3 the ticket
-- reference data, FDstr4 the materials the supplier brings, FDstrMemo the requirements, FDdbl3 the
-- received quantity).
create view Scgl_WXD_VIEW as
select m.WXD, m.fstrSupplyID, m.fstrSupplyName, m.fstrSupplyAddressName, m.fstrSupplyContactName,
       m.fstrOfficePhotoNo, m.fstrCustomerAddressName, m.fstrFkMode, m.fstrFkModeid, m.fdblFkMonth, m.fdblFkTs,
       m.fstrRMBType, m.fdblRMBHL, m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fdblFyS,
       m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblWbMoney, m.fdblBillMoney, m.fstrMemo,
       m.fstr1, m.fstr2, m.fstr3, m.fstr4, m.fstr5, m.fstr7, m.fstr10,
       m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson, m.fdatCheckDate,
       d.fintOrder, d.fstrIsSel, d.fstrProductId, d.fstrProductName, d.fstrProductStyle, d.fstrProductUnit,
       d.fdblProductQuantity, d.fdblProductPrice, d.fdblProductMoney, d.fdblJiaoHuoQuantity, d.fdblFaliaoQuantity,
       d.fstrWaixieType, d.fdblJiagongFee, d.fdblJiaoHuoTime, d.fdblJiaoHuoJinDu, d.fstrSrcType, d.fstrSrcId,
       d.fintOrder1, d.fstrSrcKey,
       d.fstrmemo as FDstrMemo, d.fstr1 as FDstr1, d.fstr2 as FDstr2, d.fstr3 as fdstr3, d.fstr4 as FDstr4,
       d.fstr5 as FDstr5, d.fdbl1 as FDdbl1, d.fdbl2 as FDdbl2, d.fdbl3 as FDdbl3, d.fdbl4 as FDdbl4,
       d.fdbl5 as FDdbl5
  from Scgl_WaixieMaster m
  join Scgl_WaixieDetail d on d.WXD = m.WXD;
