-- One row per purchase-invoice line with its header; fstrSrcId is the receipt of the line.
create view Cggl_CFD_View as
select m.CFD, m.fstrSupplyID, m.fstrSupplyName, m.fstrGjName, m.fstr3, m.fstrCGD, m.fstrRMBType,
       m.fdblRMBHL, m.fstrBaseRMBType, m.fdblBaseRMBHL, m.fstr2, m.fstrCgManID, m.fstrFkModeid,
       m.fstrFkMode, m.fdblFkMonth, m.fdblFkTs, m.fdatjsDate, m.fstrMemo, m.fdbl1, m.fdbl2, m.fdbl3,
       m.fdbl4, m.fdbl5, m.fdblFyS, m.fdblWbMoney, m.fdblBillMoney, m.fstrJHMode, m.fstr7, m.fstrFaDao,
       m.fstrKPDao, m.fstr1, m.fstrfyid, m.fstrfyname, m.fdbl9, m.fdblwqje1, m.fstrGjTime, m.fstr5,
       m.fbitIsCheck, m.fbitPrint, m.fbitbillzf, m.fstrMakePerson, m.fdatMakeDate, m.fstrCheckPerson,
       m.fdatCheckDate, d.fintOrder, d.fstrProductUnit, d.fdblproductquantity, d.fdblProductPrice,
       d.fdblProductMoney, d.fdblWbMoney as fddblWbMoney, d.fdblHL, d.fstrIsSel, d.fstr1 as fdstr1,
       d.fstr2 as fdstr2, d.fstr3 as fdstr3, d.fstr4, d.fstr5 as fdstr5, d.fdbl1 as fddbl1,
       d.fdbl2 as fddbl2, d.fdbl3 as fddbl3, d.fdbl4 as fddbl4, d.fdbl5 as fddbl5, d.RKD,
       d.fdatInStockDate, d.fstrSrcId, d.fstrHtid, d.fstrDdId, d.fstrSrcOrder, d.fstrHtOrder,
       d.fstrDdOrder, d.fdblKpJe, d.fstrProductID, d.fstrProductName, d.fstrProductStyle, d.fdblbhsPrice,
       d.fdblhsPrice, d.fdblZkl, d.fdblProductPrice2, d.fdblsl, d.fdblslMoney, d.fdblslRMBMoney,
       d.fstrMemo as fdstrMemo, d.fstrmlbh, d.fstrtxm, d.fstrXh, d.fdblxs1, d.fdblxs2, d.fdblxs3,
       d.fdblxs4, d.fstrmlbh1, d.fstrckid, d.fstrckName, d.Fdatescrq, d.fstrsedm, d.fstrse, d.fdblyjmony,
       d.fstrkmbh, d.fstrcbhsdm, d.fstrxmdm, d.fdblwqsl, d.fdblkcz, d.fstrxsdd, d.fstrcogm, d.fstrslx,
       d.fstrmbb, d.fstrmbgjz, d.fstrjch, d.fstrywhb, d.fstrdwwlh, d.fdblcd, d.fdblkd, d.fdblgd, d.fdbltj,
       d.fstrtjdw, d.fdblzl, d.fdblssje, d.fstrdjbh, d.fstrgrrz, d.fstrgz, d.fdblfjfy, d.fdblfjfy1,
       d.fstrYJ1ssz, d.fdblYJ1ss, d.fdblYJ1ssbb, d.fdblYJ1gz, d.fdblfjfy2, d.fdblfjfy3, d.fStrYJ2ssz,
       d.fdblYJ2ss, d.fdblYJ2ssbb, d.fdblYJ2gz, d.fdblfjfy4, d.fdblfjfy5, d.fstrYJ3ssz, d.fdblYJ3ss,
       d.fdblYJ3ssbb, d.fdblYJ3gz, d.fdblfxje, d.fdblml, d.fstrdz, d.fstrmbpz, d.fstryswl, d.fstrzywb,
       d.fstrfyfs, d.fstrzdd, d.fstrjclx, d.fstrjcck, d.fstrgjc, d.fstrjcdw, d.fstrbzbh, d.fdblBl,
       d.fdblRMBHl as fddblRMBHl
  from Cggl_CgglFareMaster m
  join Cggl_CgglFareDetail d on d.CFD = m.CFD;
