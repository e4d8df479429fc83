-- One row per payment line with its header, prefixed the same way.
create view CWGL_FKD_VIEW as
select m.FKD, m.fstrBillType, m.fstrSupplyID, m.fstrSupplyName, m.fstrLinkMan, m.fstrLinkTel, m.fstrFKD,
       m.fstrFeeType, m.fstrFeeTypeId, m.fstr5, m.fdblPaymentMoney, m.fstrRMBType, m.fdblRMBHL, m.fstrBaseRMBType,
       m.fdblBaseRMBHL, m.fbitFk, m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblBillMoney, m.fstrPaymentMode,
       m.fstrMemo, m.fstrManualID, m.fstr1, m.fstr2, m.fstrBasis, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf,
       m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson, m.fdatCheckDate,
       d.fintOrder, d.fstrProductID, d.fstrProductStyle, d.fstrProductName, d.fdblProductPrice, d.fdblProductMoney,
       d.fdblProductQuantity, d.fstrMemo as fdstrMemo, d.fstrproductUnit, d.CGD, d.fstrobligate1, d.fdblFKMoney,
       d.fdatBillDate, d.fdblBillMoney as fddblBillMoney, d.fdblBalanceMoney, d.fstrSrcId, d.fstrSHid, d.fstrDdId,
       d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstr3 as fdstr3, d.fstr4 as fdstr4, d.fstr5 as fdstr5,
       d.fdbl1 as fddbl1, d.fdbl2 as fddbl2, d.fdbl3 as fddbl3, d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.fDatGathering
  from StockSettleMaster m
  join StockSettleDetail d on d.FKD = m.FKD;
