-- One row per receipt line with its header. Line columns whose names the header also uses carry
-- the prefix "fd": fdstrMemo, fddblBillMoney, fdstr1..fdstr5, fddbl1..fddbl5 (fdstr4 is the
-- line's source type).
create view CWGL_SKD_VIEW as
select m.SKD, m.fstrBillType, m.fstrCustomerID, m.fstrCustomerName, m.fstrLinkMan, m.fstrLinkTel, m.fstrConsultCode,
       m.fstrRMBType, m.fdblRMBHL, m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fbitFk, m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4,
       m.fdbl5, m.fdblBillMoney, m.fstrGatheringMode, m.fstrFeeType, m.fstrFeeTypeId, m.fstrMemo, m.fstr1, m.fstr2,
       m.fstr3, m.fstrBasis, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate,
       d.fintOrder, d.fstrProductID, d.fstrProductStyle, d.fstrProductName, d.fdblProductPrice, d.fdblProductMoney,
       d.fdblProductQuantity, d.fstrMemo as fdstrMemo, d.fstrproductUnit, d.SSD, d.fstrobligate1, d.fdatBillDate,
       d.fdblBillMoney as fddblBillMoney, d.fdblBalanceMoney, d.fdblSkMoney, d.fstrSrcId, d.fstrHtId, d.fstrDdId,
       d.fstrSrcOrder, d.fstrHtOrder, d.fstrDdOrder, d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstr3 as fdstr3,
       d.fstr4 as fdstr4, d.fstr5 as fdstr5, d.fdbl1 as fddbl1, d.fdbl2 as fddbl2, d.fdbl3 as fddbl3,
       d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.fDatGathering
  from SaleSettleMaster m
  join SaleSettleDetail d on d.SKD = m.SKD;
