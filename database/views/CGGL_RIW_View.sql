-- One row per purchase-return line with its header; fstrSrcId is the receipt of the line
-- (the header value when the line names none).
create view CGGL_RIW_View as
select m.RIW, m.fstr4, m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate,
       m.fstrCheckPerson, m.fdatCheckDate, m.fstrSupplyID, m.fstrSupplyName, m.Fstrobligate1,
       m.fstrManualID, m.fstr5, m.fstr1, m.Fstr2, m.fstrRMBType, m.fdblRMBHL, m.fstrBaseRMBType,
       m.fdblBaseRMBHL, m.fstrFkModeid, m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fdatJsdate, m.fstrMemo,
       m.fdbl1, m.fdbl2, m.fdbl3, m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney, m.fdblBillMoney, m.fstrJHfs,
       m.fstr7, m.fstr8, m.fstr10, coalesce(nullif(trim(d.fstrSrcId), ''), m.fstrSrcId) as fstrSrcId,
       d.fintOrder, d.fstrProductID, d.fstrProductStyle, d.fstrProductName, d.fstrProductUnit,
       d.fdblProductPrice, d.fdblProductQuantity, d.fdblProductMoney, d.fdblKpQuantity, d.fdblWkpQuantity,
       d.fstrWarehouseID, d.fstrWarehouseName, d.fstrProductBatch, d.fstrobligate1 as fdstrobligate1,
       d.fstrobligate2, d.fstrRKBillId, d.fintRKBillOrder, d.fstrHtid, d.fintSaleHTOrder,
       d.fstrSrcIdOrder, d.fdblWBMoney as fddblWBMoney, d.fstr1 as fdstr1, d.fstr2 as fdstr2, d.fstr3,
       d.fstr4 as fdstr4, d.fstr5 as fdstr5, d.fdbl1 as fddbl1, d.fdbl2 as fddbl2, d.fdbl3 as fddbl3,
       d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.fdblProductPrice2, d.fstrmlbh, d.fstrtxm, d.fstrXh,
       d.fdblxs1, d.fdblxs2, d.fdblxs3, d.fdblxs4, d.fstrmlbh1, d.fstrckid, d.fstrckName, d.Fdatescrq,
       d.fstrsedm, d.fstrse, d.fdblyjmony, d.fstrkmbh, d.fstrcbhsdm, d.fstrxmdm, d.fdblwqsl, d.fdblkcz,
       d.fstrxsdd, d.fstrcogm, d.fstrslx, d.fstrmbb, d.fstrmbgjz, d.fstrjch, d.fstrywhb, d.fstrdwwlh,
       d.fdblcd, d.fdblkd, d.fdblgd, d.fdbltj, d.fstrtjdw, d.fdblzl, d.fdblssje, d.fstrdjbh, d.fstrgrrz,
       d.fstrgz, d.fdblfjfy, d.fdblfjfy1, d.fstrYJ1ssz, d.fdblYJ1ss, d.fdblYJ1ssbb, d.fdblYJ1gz,
       d.fdblfjfy2, d.fdblfjfy3, d.fStrYJ2ssz, d.fdblYJ2ss, d.fdblYJ2ssbb, d.fdblYJ2gz, d.fdblfjfy4,
       d.fdblfjfy5, d.fstrYJ3ssz, d.fdblYJ3ss, d.fdblYJ3ssbb, d.fdblYJ3gz, d.fdblfxje, d.fdblml, d.fstrdz,
       d.fstrmbpz, d.fstryswl, d.fstrzywb, d.fstrfyfs, d.fstrzdd, d.fstrjclx, d.fstrjcck, d.fstrgjc,
       d.fstrjcdw, d.fstrbzbh, d.fdblBl, d.fdblwlSl, d.fdblsl, d.fdblslRMBMoney, d.fdblhsPrice,
       d.fdblbhsPrice, d.fdblslMoney, d.fdblZkl
  from REIWarehouseMaster m
  join REIWarehouseDetail d on d.RIW = m.RIW;
