-- One row per invoice line with its header. Line columns whose names the header also uses (or
-- uses in the other documents' views) carry the prefix "fd": fdstr1..fdstr5, fddbl1..fddbl5,
-- fddblWBMoney.
create view CWGL_SSD_VIEW as
select m.SSD, m.fstrManualID, m.fdatMakeDate, m.fstrMakePerson, m.fstrCheckPerson, m.fdatCheckDate,
       m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstr3, m.fstrCustomerID, m.fstrCustomerName,
       m.fstrCustomerContactName, m.fstrOfficePhotoNo, m.fstrStockPersonID, m.fstr1, m.fstr2,
       m.fstrStockPerson, m.fstrCustomerAddressName, m.fstrFkMode, m.fstrFkModeid, m.fdblFkMonth, m.fdblFkTs,
       m.fdatjsDate, m.fstrRMBType, m.fdblRMBHL, m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fbithc, m.fbitzf,
       m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney, m.fdblBillMoney, m.fdblSkMoney,
       m.fdblyzf, m.fdblye, d.fintOrder, d.fstrProductID, d.fstrProductStyle, d.fstrProductName,
       d.fdblProductPrice, d.fdblProductMoney, d.fdblProductQuantity, d.fstrMemo, d.fstrproductUnit, d.ckd,
       d.fstrobligate2, d.fstrWarehouseID, d.fstrWarehouseName, d.fstrProductBatch, d.fdatShDate,
       d.fstrSrcId, d.fstrHtid, d.fstrDdId, d.fstrSrcOrder, d.fstrHtOrder, d.fstrDdOrder, d.fdblKpJe,
       d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstr3 as fdstr3, d.fstr4 as fdstr4, d.fstr5 as fdstr5, d.fdbl1 as fddbl1,
       d.fdbl2 as fddbl2, d.fdbl3 as fddbl3, d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.fdblbhsPrice,
       d.fdblhsPrice, d.fdblProductPrice2, d.fdblsl, d.fdblslMoney, d.fdblslRMBMoney,
       d.fdblWBMoney as fddblWBMoney, d.fdblZkl, d.fstrmlbh, d.fstrtxm, d.fstrxh, d.fdblxs1, d.fdblxs2,
       d.fdblxs3, d.fdblxs4, d.fstrmlbh1, d.fstrckid, d.fstrckName, d.fdatescrq, d.fstrsedm, d.fstrse,
       d.fdblyjmony, d.fstrkmbh, d.fstrcbhsdm, d.fstrxmdm, d.fdblwqsl, d.fdblkcz, d.fstrxsdd, d.fstrcogm,
       d.fstrslx, d.fstrmbb, d.fstrmbgjz, d.fstrjch, d.fstrywhb, d.fstrdwwlh, d.fdblcd, d.fdblkd, d.fdblgd,
       d.fdbltj, d.fstrtjdw, d.fdblzl, d.fdblssje, d.fstrdjbh, d.fstrgrrz, d.fstrgz, d.fdblfjfy, d.fdblfjfy1,
       d.fstrYJ1ssz, d.fdblYJ1ss, d.fdblYJ1ssbb, d.fdblYJ1gz, d.fdblfjfy2, d.fdblfjfy3, d.fstrYJ2ssz,
       d.fdblYJ2ss, d.fdblYJ2ssbb, d.fdblYJ2gz, d.fdblfjfy4, d.fdblfjfy5, d.fstrYJ3ssz, d.fdblYJ3ss,
       d.fdblYJ3ssbb, d.fdblYJ3gz, d.fdblfxje, d.fdblml, d.fstrdz, d.fstrmbpz, d.fstryswl, d.fstrzywb,
       d.fstrfyfs, d.fstrzdd, d.fstrjclx, d.fstrjcck, d.fstrgjc, d.fstrjcdw, d.fdblBl, d.fstrbzbh
  from SaleBillMaster m
  join SaleBillDetail d on d.SSD = m.SSD;
